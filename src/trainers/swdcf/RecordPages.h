#pragma once

// The units of the SWDCF window's three record tabs (RecordTabs.h), working
// together: items added into the game bring the magic records of their 法宝
// along. The trainer makes one, after building its form with the tabs'
// controls, and keeps it as long as the form.

#include "trainers/swdcf/CodeRecords.h"
#include "trainers/swdcf/Creatures.h"
#include "trainers/swdcf/Items.h"
#include "trainers/swdcf/Learning.h"
#include "trainers/swdcf/MagicItems.h"
#include "trainers/swdcf/RecordImages.h"
#include "trainers/swdcf/Session.h"
#include "trainers/swdcf/TabTools.h"
#include "ui/Form.h"

#include <functional>
#include <vector>

namespace kelvane::swdcf {

class RecordPages {
  public:
    // The images are the built-in ones (BuiltinRecordImages) in the program;
    // the functions tell the Launcher's options "播放提示音乐" (play the ON
    // sound), "弹出提示窗口" (whether notices may show) and "记住游戏里的记录"
    // (whether the game's records teach).
    RecordPages(ui::Form& form, const Session& session, std::vector<CodeRecord> codes, RecordImages images,
                std::function<void()> playOnSound, std::function<bool()> popupsEnabled,
                std::function<bool()> learningEnabled);
    RecordPages(const RecordPages&) = delete;
    RecordPages& operator=(const RecordPages&) = delete;

  private:
    std::vector<CodeRecord> codes_;
    Learning learning_;
    Prompts prompts_;
    MagicItems magic_;
    Items items_;
    Creatures creatures_;
};

} // namespace kelvane::swdcf
