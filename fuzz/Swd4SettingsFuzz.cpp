// Any bytes as the settings file both SWD4 trainers share: each half reads,
// and a half merged into the text reads back as it was written.

#include "FuzzCheck.h"
#include "trainers/swd4/Settings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kelvane::swd4::SettingsHalf;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (SettingsHalf half : {SettingsHalf::Swd4, SettingsHalf::Swd4w}) {
        kelvane::swd4::ParseSettings(text, half);
        const kelvane::swd4::Settings settings{false, true, false, "name"};
        const std::string merged = kelvane::swd4::MergeSettings(text, half, settings);
        kelvane::fuzz::Require(kelvane::swd4::ParseSettings(merged, half) == settings,
                               "a merged half reads back");
    }
    return 0;
}
