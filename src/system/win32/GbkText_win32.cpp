#include "system/win32/GbkText_win32.h"

#include <vector>

namespace kelvane::win32 {

namespace {

constexpr UINT kGbkCodePage = 936;

} // namespace

std::wstring WideFromGbk(std::string_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(kGbkCodePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string GbkFromWide(std::wstring_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(kGbkCodePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string gbk(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kGbkCodePage, 0, text.data(), size, gbk.data(), length, nullptr, nullptr);
    return gbk;
}

std::string WindowTextGbk(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    return GbkFromWide(std::wstring_view(text.data(), static_cast<std::size_t>(copied > 0 ? copied : 0)));
}

void SetWindowTextGbk(HWND window, std::string_view text) {
    SetWindowTextW(window, WideFromGbk(text).c_str());
}

} // namespace kelvane::win32
