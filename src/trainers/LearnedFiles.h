#pragma once

// The files a player chooses for a game's learned records: "导出记录" writes
// the store where the player says in the system's Save dialog, "导入记录"
// reads a file the player picks in the Open dialog, whatever its name (a
// friend's "…记录 (1).txt" too). Both dialogs start in the Documents folder
// with the game's file name. Every notice names the file's full path.
//
// A file is taken when it is a store of this game (either version) or a
// file of another format the trainer reads (SWD4's "读取物品" text, the SWDCF
// dumps); anything else is refused with a notice naming it. What was taken
// joins the imported rows (LearnedStore.h): the notice says how many rows
// were taken and how many the checks refused, "导入N条，拒绝M条", and when
// they could not be kept in the profile's file, "导入N条，但是没能保存…". A
// file larger than any store (kLargestStoreFile) is refused unread.

#include "trainers/LearnedStore.h"
#include "ui/Form.h"

#include <functional>
#include <optional>
#include <string>

namespace kelvane {

class LearnedFiles {
  public:
    // Reads a file of another format into the store; nothing when the bytes
    // are not such a file. `path` is the file's full path (GBK), for a
    // format told by its name.
    using OtherFormat =
        std::function<std::optional<ImportCount>(const std::string& path, const std::string& bytes)>;

    // gameName: as the notices name the game ("轩辕剑叁"); suggestedName: the
    // dialogs' file name ("轩辕剑叁记录.txt"); learningEnabled: the Launcher's
    // option, without which imported rows are used but not kept.
    LearnedFiles(ui::Form& form, LearnedStore& store, std::string gameName, std::string suggestedName,
                 std::function<bool()> learningEnabled, OtherFormat otherFormat = {});

    // Loads the store and tells the player, once, when it was refused or
    // when nothing learned can be kept this run.
    void Load();
    // True when the rows shown changed: the trainer merges again.
    bool Import();
    void Export();

  private:
    ui::Form& form_;
    LearnedStore& store_;
    std::string gameName_;
    std::string suggestedName_;
    std::function<bool()> learningEnabled_;
    OtherFormat otherFormat_;
};

// Asks before a record is built, or a code written, that came only from an
// imported file; true when the player agreed (or nothing needed asking).
bool ConfirmImportedBuild(ui::Form& form, bool imported);

// The same question for an act that writes several records or codes: asked
// at the first one that came only from an import, and the answer holds for
// the rest of the act, so that a player is asked once per click.
class ImportedWriteConsent {
  public:
    explicit ImportedWriteConsent(ui::Form& form) : form_(form) {}
    bool Allows(bool imported);

  private:
    ui::Form& form_;
    std::optional<bool> answer_;
};

} // namespace kelvane
