#pragma once

// What the SWD5-engine items tab learns from the game's own containers. An
// item object of the inventory carries its code and its name (BIG5 at
// +0x10) but no record the trainer copies: items reach the game as spoils
// entries, a code and a count. So the inventory teaches names only, and a
// learned code joins the item pick list (a code the game itself held, which
// is safe to hand out). SWDHC's creature pot holds whole records, the code,
// the name and the 39 words the trainer writes when it adds to the pot: it
// teaches all three, never from a record the trainer added (in any window
// or run, while that game runs). The rows are
// kept in the game's store in the profile folder and shared through
// "导入记录" and "导出记录".

#include "launcher/TableText.h"
#include "launcher/TrainerWindow.h"
#include "memory/GameSession.h"
#include "trainers/BuiltMemory.h"
#include "trainers/LearnedFiles.h"
#include "trainers/LearnedStore.h"
#include "trainers/RecordTable.h"
#include "trainers/swd5/CreaturePot.h"
#include "trainers/swd5/Edition.h"
#include "trainers/swd5/ItemsVariant.h"
#include "ui/Form.h"

#include <vector>

namespace kelvane::swd5 {

class ItemsLearning {
  public:
    ItemsLearning(ui::Form& form, const Edition& edition, const ItemsVariant& variant,
                  const TrainerHost& host);

    // The built-in lists with what was learned; the vectors stay the same
    // objects for the tab's life, their rows change when something is
    // learned or imported.
    const std::vector<CodeEntry>& items() const { return items_; }
    const std::vector<CreatureRecord>& potRecords() const { return potRecords_; }

    // A code of the item list that only an imported file named: neither the
    // built-in list nor the player's game knows it, so it is never handed out
    // unasked.
    bool ImportedOnly(int code) const;

    // Each learns from what was just read and says whether the lists above
    // changed, so that the lists showing them are filled again.
    bool FromInventory(const GameSession& game, const std::vector<Address>& objects);
    bool FromPot(const GameSession& game, const CreaturePot& pot);
    // The trainer added `records` records to the game's pot from `first` on:
    // they never teach while that game runs (BuiltMemory.h).
    void PotFilled(const GameSession& game, Address first, std::size_t records);

    // "导入记录" and "导出记录" (LearnedFiles.h); Import is true when the
    // lists above changed.
    bool Import();
    void Export() { files_.Export(); }

    std::size_t RowCount() const { return store_.RowCount(); }

  private:
    bool Learn(std::size_t table, const LearnedWalk& walk);
    void Merge();

    ui::Form& form_;
    const Edition& edition_;
    const TrainerHost& host_;
    bool hasPot_;
    LearnedStore store_;
    LearnedFiles files_;
    std::vector<CodeEntry> builtinItems_;
    std::vector<CreatureRecord> builtinPot_;
    std::vector<CodeEntry> items_;
    std::vector<CreatureRecord> potRecords_;
    BuiltMemory potFilled_;
};

} // namespace kelvane::swd5
