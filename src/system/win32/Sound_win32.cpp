#include "system/win32/Sound_win32.h"

#include "system/win32/SystemLibrary_win32.h"

#include <windows.h>
// windows.h must come first.
#include <mmsystem.h>

namespace kelvane::win32 {

namespace {

using PlaySoundFunction = BOOL(WINAPI*)(LPCWSTR, HMODULE, DWORD);

// winmm (and the codecs it brings) is loaded at the first sound, not at
// start, and from the system folder only; a system without it plays nothing.
PlaySoundFunction PlaySoundEntry() {
    static const auto entry = LoadSystemFunction<PlaySoundFunction>(L"winmm.dll", "PlaySoundW");
    return entry;
}

// PlaySound reads the wave from memory while it plays, so the bytes stay here
// until a later sound has stopped it; at exit the sound stops before they go.
struct PlayingWave {
    Bytes wave;
    ~PlayingWave() {
        if (!wave.empty())
            PlaySoundEntry()(nullptr, nullptr, 0);
    }
};

PlayingWave& Playing() {
    static PlayingWave playing;
    return playing;
}

} // namespace

void PlayWaveAsync(const Bytes& wave) {
    const PlaySoundFunction play = PlaySoundEntry();
    if (play == nullptr)
        return;
    Bytes next = wave;
    if (next.empty())
        play(nullptr, nullptr, 0);
    else
        play(reinterpret_cast<LPCWSTR>(next.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    // Only now, with the earlier sound stopped, may its bytes be freed.
    Playing().wave.swap(next);
}

} // namespace kelvane::win32
