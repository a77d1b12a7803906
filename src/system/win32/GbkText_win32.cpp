/*
 * Converts text between GBK bytes and the UTF-16 that the Windows API takes. The win32 functions
 * serve window captions and pass no error flags, so text that does not convert is replaced rather
 * than refused. The sys functions convert strictly between GBK and UTF-8 by way of UTF-16, and
 * give no value when either step fails. Each conversion sizes its output with a first call that
 * has no buffer, then fills a string of that size with a second call.
 */
#include "system/win32/GbkText_win32.h"

#include "system/System.h"

#include <optional>
#include <vector>

namespace kelvane::win32 {

namespace {

constexpr UINT kGbkCodePage = 936;

} // namespace

std::wstring WideFromGbk(std::string_view text) {
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // Passing the byte count rather than -1 keeps the terminating null out of the count, so the
    // string holds exactly the converted characters; a failed call gives 0 and so an empty string.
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
    // The buffer has one slot more than the length because GetWindowTextW writes a terminating
    // null within the size it is given; copied may still come back smaller, and only that many
    // characters are converted.
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    return GbkFromWide(std::wstring_view(text.data(), static_cast<std::size_t>(copied > 0 ? copied : 0)));
}

void SetWindowTextGbk(HWND window, std::string_view text) {
    SetWindowTextW(window, WideFromGbk(text).c_str());
}

} // namespace kelvane::win32

namespace kelvane::sys {

namespace {

constexpr UINT kGbk = 936;

// Strict both ways: a byte sequence the code page does not define, or a
// character the target cannot hold, fails the whole conversion.
std::optional<std::wstring> WideFrom(UINT codePage, const std::string& text) {
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return wide;
}

std::optional<std::string> BytesFrom(UINT codePage, const std::wstring& wide) {
    if (wide.empty())
        return std::string();
    const int size = static_cast<int>(wide.size());
    // WC_ERR_INVALID_CHARS applies only to UTF-8 and makes unpaired surrogates fail. For GBK,
    // WC_NO_BEST_FIT_CHARS stops a character from turning into a look-alike, so it falls to the
    // default character, which usedDefault then reports.
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const defaultUse = codePage == CP_UTF8 ? nullptr : &usedDefault;
    const int length =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, defaultUse);
    // usedDefault is set when some character has no GBK form, and that counts as a failure just as
    // a zero length does.
    if (length <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), length, nullptr, defaultUse);
    return bytes;
}

} // namespace

std::optional<std::string> Utf8FromGbk(const std::string& gbk) {
    const std::optional<std::wstring> wide = WideFrom(kGbk, gbk);
    return wide ? BytesFrom(CP_UTF8, *wide) : std::nullopt;
}

std::optional<std::string> GbkFromUtf8(const std::string& utf8) {
    const std::optional<std::wstring> wide = WideFrom(CP_UTF8, utf8);
    return wide ? BytesFrom(kGbk, *wide) : std::nullopt;
}

} // namespace kelvane::sys
