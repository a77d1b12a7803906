#include "system/win32/UiFont_win32.h"

#include <array>
#include <string>

namespace kelvane::win32 {

namespace {

constexpr int kFontPoints = 9;

// Faces with Chinese glyphs and Latin letters and digits, best first: those of
// Windows 8 and later, of Windows 7 and of older Windows, then the one
// fonts-wqy-microhei brings to Wine. Without any of them the font mapper goes
// by the character set alone, and under Wine it may take a face without Latin
// glyphs (Droid Sans Fallback), which shows digits as boxes.
constexpr std::array<const wchar_t*, 4> kFaces = {L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimSun",
                                                  L"WenQuanYi Micro Hei"};

int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0; // one is enough
}

// Asked by name, the system lists a face under its English or its local name.
bool Installed(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = GB2312_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    WindowDc screen(nullptr);
    EnumFontFamiliesExW(screen.get(), &wanted, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

const wchar_t* UiFace() {
    static const wchar_t* const face = [] {
        for (const wchar_t* candidate : kFaces) {
            if (Installed(candidate))
                return candidate;
        }
        return kFaces.front();
    }();
    return face;
}

} // namespace

UniqueFont CreateUiFont(int dpi) {
    return UniqueFont(CreateFontW(-MulDiv(kFontPoints, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                  GB2312_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, UiFace()));
}

} // namespace kelvane::win32
