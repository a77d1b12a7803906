#pragma once

// "撤销" over a table of a trainer's acts: each act taken back leaves every
// byte of the game as it was before the act (memory the trainer allocated
// stays allocated and is not compared); after the game changed a byte the
// act wrote, taking back writes nothing, says so and drops the entry.

#include "FaultTable.h"
#include "launcher/TrainerWindow.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvane::testing {

struct UndoCase {
    std::string name;
    // A fresh system brought to the moment before the act; gives the window acted in.
    std::function<TrainerWindow&()> attached;
    std::function<void()> act;
    // How the journal's drop-down names the act, after its time, as the
    // player would say it; empty: not checked here.
    std::string shownName = {};
};

// The drop-down's newest line is "<time> <name>".
inline bool ShowsName(const ui::Form& form, const std::string& name) {
    const std::string line = form.Text(TrainerWindow::kJournalList);
    return line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0 &&
           line[line.size() - name.size() - 1] == ' ';
}

inline void RunUndoTable(const std::function<std::uint32_t()>& game, const std::vector<UndoCase>& cases) {
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        TrainerWindow* trainer = &c.attached();
        const MemoryImage before = sim::MemoryImage(game());
        const std::size_t entries = trainer->journal().size();
        c.act();
        ASSERT_TRUE(sim::MemoryImage(game()) != before) << "the act changed nothing";
        ASSERT_EQ(trainer->journal().size(), entries + 1);
        if (!c.shownName.empty()) {
            EXPECT_TRUE(ShowsName(trainer->form(), c.shownName))
                << trainer->form().Text(TrainerWindow::kJournalList) << " does not name " << c.shownName;
        }
        sim::UserClick(trainer->form(), TrainerWindow::kUndoButton);
        const MemoryImage undone = sim::MemoryImage(game()).RegionsOf(before);
        EXPECT_TRUE(undone == before) << undone.FirstDifference(before);
        EXPECT_EQ(trainer->journal().size(), entries);

        trainer = &c.attached();
        c.act();
        ASSERT_EQ(trainer->journal().size(), entries + 1);
        const OperationEntry& entry = trainer->journal().front();
        ASSERT_FALSE(entry.writes.empty());
        const JournalWrite& written = entry.writes.front();
        sim::Poke(game(), written.address, {static_cast<std::uint8_t>(written.after[0] ^ 0x5A)});
        const MemoryImage changed = sim::MemoryImage(game());
        const std::size_t notices = sim::Notices().size();
        const std::string refusal = "游戏已经改变了" + entry.name + "所写的内容，不能撤销";
        sim::UserClick(trainer->form(), TrainerWindow::kUndoButton);
        EXPECT_TRUE(sim::MemoryImage(game()) == changed) << "a refused undo wrote";
        ASSERT_EQ(sim::Notices().size(), notices + 1);
        EXPECT_EQ(sim::Notices().back().text, refusal);
        EXPECT_EQ(trainer->journal().size(), entries) << "the refused entry is dropped";
    }
}

} // namespace kelvane::testing
