// The simulated system converts with the C library's iconv, whose GBK is
// code page 936 for every character a program text holds.

#include "system/System.h"

#include <cstdint>
#include <iconv.h>

namespace kelvane::sys {

namespace {

std::optional<std::string> Convert(const char* to, const char* from, const std::string& text) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)))
        return std::nullopt;
    std::string input = text;
    std::string output(text.size() * 4 + 4, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

} // namespace

std::optional<std::string> Utf8FromGbk(const std::string& gbk) {
    return Convert("UTF-8", "GBK", gbk);
}

std::optional<std::string> GbkFromUtf8(const std::string& utf8) {
    return Convert("GBK", "UTF-8", utf8);
}

} // namespace kelvane::sys
