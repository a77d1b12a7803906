/*
 * Gates each prompt sound on the form's sound checkbox, read afresh at every call.
 */
#include "trainers/swd4/Sound.h"

#include "trainers/swd4/Swd4Window.h"

namespace kelvane::swd4 {

void PlaySound(ui::Form& form, PromptSound sound) {
    if (form.Checked(kSounds))
        PlayPromptSound(form, sound);
}

} // namespace kelvane::swd4
