#pragma once

// The SWDHC items tab keeps its quantity box within what a stack of the
// game holds: 0 to 99.

#include "launcher/TableText.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelvane::swd5 {

inline constexpr std::int32_t kMostQuantity = 99;

// The text the box is to show instead of the typed one: "0" for a negative
// number, "99" for one above 99; nothing while the number is within.
inline std::optional<std::string> ClampedQuantityText(std::string_view typed) {
    const std::int32_t number = NumberFromText(typed);
    if (number < 0)
        return "0";
    if (number > kMostQuantity)
        return std::to_string(kMostQuantity);
    return std::nullopt;
}

} // namespace kelvane::swd5
