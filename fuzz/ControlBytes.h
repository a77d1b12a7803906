#pragma once

// The choices a fuzz input's control bytes make. They are taken as libFuzzer's
// FuzzedDataProvider takes them (from the end, as few bytes as the range
// needs, folded into it), so that a corpus file steers a target alike when
// clang fuzzes it and when the native build, which has no clang headers,
// replays it.

#include "FuzzCheck.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace kelvane::fuzz {

class ControlBytes {
  public:
    ControlBytes(const std::uint8_t* data, std::size_t size) : data_(data), remaining_(size) {}

    // A value in [lowest, highest]; once the bytes are used up, lowest.
    template <typename T> T InRange(T lowest, T highest) {
        static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(std::uint64_t));
        Require(lowest <= highest, "a range starts at its lowest value");
        const std::uint64_t range = static_cast<std::uint64_t>(highest) - static_cast<std::uint64_t>(lowest);
        std::uint64_t value = 0;
        for (std::size_t bits = 0; bits < sizeof(T) * CHAR_BIT && (range >> bits) > 0 && remaining_ > 0;
             bits += CHAR_BIT)
            value = (value << CHAR_BIT) | data_[--remaining_];
        if (range != std::numeric_limits<std::uint64_t>::max())
            value %= range + 1;
        return static_cast<T>(static_cast<std::uint64_t>(lowest) + value);
    }

  private:
    const std::uint8_t* data_;
    std::size_t remaining_;
};

} // namespace kelvane::fuzz
