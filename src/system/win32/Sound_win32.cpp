#include "system/win32/Sound_win32.h"

#include <windows.h>
// windows.h must come first.
#include <mmsystem.h>

namespace kelvane::win32 {

namespace {

// PlaySound reads the wave from memory while it plays, so the bytes stay here
// until a later sound has stopped it; at exit the sound stops before they go.
struct PlayingWave {
    Bytes wave;
    ~PlayingWave() {
        if (!wave.empty())
            PlaySoundW(nullptr, nullptr, 0);
    }
};

PlayingWave& Playing() {
    static PlayingWave playing;
    return playing;
}

} // namespace

void PlayWaveAsync(const Bytes& wave) {
    Bytes next = wave;
    if (next.empty())
        PlaySoundW(nullptr, nullptr, 0);
    else
        PlaySoundW(reinterpret_cast<LPCWSTR>(next.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT);
    // Only now, with the earlier sound stopped, may its bytes be freed.
    Playing().wave.swap(next);
}

} // namespace kelvane::win32
