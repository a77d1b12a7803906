/*
 * Plays the built-in on or off wave through the form; anything but On plays off.
 */
#include "launcher/PromptSound.h"

#include "data/Builtin.h"

namespace kelvane {

void PlayPromptSound(ui::Form& form, PromptSound sound) {
    std::string_view wave = sound == PromptSound::On ? data::sounds::on() : data::sounds::off();
    form.PlaySound(Bytes(wave.begin(), wave.end()));
}

} // namespace kelvane
