#pragma once

// What the SWD3-engine trainer learns from the game's own nodes: each node
// of the owned-item list and of the characters' skill lists carries its
// code, its name (BIG5 at +0x0C) and the 17 record values (+0x2C) that adding
// copies. Learned rows fill the item and skill tables the pick lists, grid
// and selectors show, and are kept in the game's store in the profile
// folder, shared through "导入记录" and "导出记录".
//
// The other lists the trainer walks (category, weapons, magic items) teach
// nothing: the trainer never builds their nodes, so it does not know that
// they carry the item node's name and values where an item node does.

#include "launcher/TableText.h"
#include "launcher/TrainerWindow.h"
#include "trainers/GameList.h"
#include "trainers/LearnedFiles.h"
#include "trainers/LearnedStore.h"
#include "trainers/swd3/Swd3Session.h"

#include <functional>
#include <vector>

namespace kelvane::swd3 {

enum class LearnedList { Items, Skills };

// What a walk of a game list is handed to: it learns from the walk and says
// whether the tables changed, so that the lists showing them are filled
// again. Empty: the walk teaches nothing.
using WalkLearner = std::function<bool(const GameSession& game, const ListWalk& walk)>;

class Learning {
  public:
    Learning(ui::Form& form, const Edition& edition, const TrainerHost& host);

    // The built-in tables with what was learned; the vectors stay the same
    // objects for the window's life (pick lists hold them), their rows
    // change when something is learned or imported.
    const std::vector<Swd3Record>& items() const { return items_; }
    const std::vector<Swd3Record>& skills() const { return skills_; }
    const std::vector<CodeEntry>& itemNames() const { return itemNames_; }
    const std::vector<CodeEntry>& skillNames() const { return skillNames_; }

    // Learns from a walk of a list of the kind; true when the tables above
    // changed, so that the lists showing them are filled again.
    bool FromWalk(LearnedList list, const GameSession& game, const ListWalk& walk);

    // "导入记录" and "导出记录" (LearnedFiles.h); Import is true when the
    // tables above changed.
    bool Import();
    void Export() { files_.Export(); }

    std::size_t RowCount() const { return store_.RowCount(); }

  private:
    void Merge();
    std::vector<AddressRange> TrainerBuilt(LearnedList list) const;

    ui::Form& form_;
    const Edition& edition_;
    const TrainerHost& host_;
    LearnedStore store_;
    LearnedFiles files_;
    std::vector<Swd3Record> builtinItems_;
    std::vector<Swd3Record> builtinSkills_;
    std::vector<CodeEntry> builtinItemNames_;
    std::vector<CodeEntry> builtinSkillNames_;
    std::vector<Swd3Record> items_;
    std::vector<Swd3Record> skills_;
    std::vector<CodeEntry> itemNames_;
    std::vector<CodeEntry> skillNames_;
};

} // namespace kelvane::swd3
