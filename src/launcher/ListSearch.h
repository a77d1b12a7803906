#pragma once

// The search of the trainers' pick lists: the next row after the previous
// hit whose text holds the searched text, or row 0 when no later row does.

#include "ui/Form.h"

#include <string>

namespace kelvane {

// Deselects the previous hit, selects and shows the new one, and returns it.
int SearchListRows(ui::Form& form, int control, const std::string& text, int previousHit);

} // namespace kelvane
