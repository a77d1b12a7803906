#pragma once

// The trainer's prompt sounds play only while its "播放提示音" box is checked.

#include "launcher/PromptSound.h"
#include "ui/Form.h"

namespace kelvane::swd4 {

void PlaySound(ui::Form& form, PromptSound sound);

} // namespace kelvane::swd4
