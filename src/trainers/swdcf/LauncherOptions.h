#pragma once

// This trainer's sounds and notices heed the Launcher's options
// "播放提示音乐" and "弹出提示窗口", asked afresh each time, since the
// player may change them while the trainer is open.

#include "launcher/PromptSound.h"
#include "ui/Form.h"

#include <functional>

namespace kelvane::swdcf {

struct LauncherOptions {
    std::function<bool()> soundsEnabled;
    std::function<bool()> noticesEnabled;

    void Play(ui::Form& form, PromptSound sound) const {
        if (soundsEnabled())
            PlayPromptSound(form, sound);
    }
};

} // namespace kelvane::swdcf
