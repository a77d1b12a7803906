#pragma once

// The catalogue search of the trainers: each press finds the next row that
// holds the search text, and wraps to the first row when none is left.

#include "ui/Form.h"

#include <string>

namespace kelvane {

// Deselects the row at `position`, then selects, shows and returns the first
// row after it whose text contains `text` byte for byte at any starting
// byte; with none, selects, shows and returns row 0.
int SearchListRows(ui::Form& form, int list, const std::string& text, int position);

} // namespace kelvane
