#pragma once

// The catalogue search of the trainers: each press finds the next row that
// holds the search text, and wraps to the first row when none is left.

#include "ui/Form.h"

#include <string>
#include <string_view>

namespace kelvane {

// Deselects the row at `position`, then selects, shows and returns the first
// row after it whose text contains `text` byte for byte at any starting
// byte, both taken in one script (SearchFolded); with none, selects, shows
// and returns row 0.
int SearchListRows(ui::Form& form, int list, const std::string& text, int position);

// A name as searches compare it (ui::SearchText): in one script, so that a
// name kept in either is found by a text typed in either ("鐵劍·" by "铁",
// which the traditional screen makes of "鐵" typed).
std::string SearchFolded(std::string_view gbk);

} // namespace kelvane
