#pragma once

#include "ui/Form.h"

namespace kelvane {

// The two short sounds that confirm a cheat or an edit.
enum class PromptSound { On, Off };

void PlayPromptSound(ui::Form& form, PromptSound sound);

} // namespace kelvane
