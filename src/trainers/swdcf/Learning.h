#pragma once

// What the SWDCF trainer learns from the player's own game: every item
// record (160 bytes), creature record (200 bytes) and magic record (48
// bytes) the game built is the image that adding such a record copies, with
// its code and (items and creatures) its name in it. Learned images fill
// the built-in images that are not known, and the pick lists show them
// marked; "导入记录" takes a store's file or one of the three dumps the
// player picks, "导出记录" writes the store where the player says.
//
// What an image is learned as. A record in the game carries the player's
// counts: an item's two counts, a creature's count, a magic record's
// recognition degree, level and experience. They change as the player
// plays, so two reads of one record would disagree; a learned image carries
// the counts of the built-in images instead (item 1 and 0, creature 1,
// magic 100, 1 and 0, as data/swdcf/README.md gives them), and is otherwise
// the game's bytes.
//
// Built-in images win. A built-in image whose every byte is known is never
// replaced. A built-in image known in part (the magic images: code and
// counts) takes a learned image only when every known byte agrees with it;
// a learned image that disagrees is a conflict, kept in the store like one
// between two of the game's records, and the image stays not known.
//
// Never learned from: records in memory the trainer allocated in the game
// (told by Allocated, and remembered for that game process across windows
// and runs, BuiltMemory.h), and every record of a container that was not
// read whole.

#include "memory/GameSession.h"
#include "trainers/BuiltMemory.h"
#include "trainers/LearnedFiles.h"
#include "trainers/LearnedStore.h"
#include "trainers/swdcf/CodeRecords.h"
#include "trainers/swdcf/RecordImages.h"
#include "ui/Form.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvane::swdcf {

enum class RecordKind { Items, Creatures, MagicItems };

// A record as read from the game: where it lies and its whole bytes.
struct ReadRecord {
    Address address = 0;
    Bytes bytes;
};

class Learning {
  public:
    // builtIn: the program's images; codes: the code table that names magic
    // items; learningEnabled: the Launcher's option "记住游戏里的记录".
    Learning(ui::Form& form, RecordImages builtIn, const std::vector<CodeRecord>& codes,
             std::function<bool()> learningEnabled);
    Learning(const Learning&) = delete;
    Learning& operator=(const Learning&) = delete;

    // The built-in images with what was learned. The vectors stay the same
    // objects for the window's life; built-in images keep their places and
    // learned codes the built-in tables lack follow them in code order, so
    // a learned code below the others moves them down: hold a pick by its
    // code, never by its position.
    const RecordImages& images() const { return images_; }

    // Learns from one read of a container; `whole`: the container read as
    // sound (counts agree, every record read whole, a list closed properly).
    // The pick lists are filled again when something was learned.
    void FromGame(RecordKind kind, const GameSession& game, const std::vector<ReadRecord>& records,
                  bool whole);
    // Memory the trainer allocated in the game: records there never teach.
    void Allocated(const GameSession& game, Address block, std::uint32_t size);

    // "导入记录" and "导出记录" (LearnedFiles.h). A dump is told by its file
    // name ("…物品…", "…活物…", "…法宝…", as the dumps are named), else by
    // being whole records of exactly one kind that pass the import checks.
    void Import();
    void Export() { files_.Export(); }

    std::size_t RowCount() const { return store_.RowCount(); }

  private:
    struct Taught {
        std::vector<WalkedNode> nodes;
        std::vector<int> conflicts; // disagree with a built-in image known in part
    };
    Taught Teach(RecordKind kind, const std::vector<ReadRecord>& records) const;
    std::optional<ImportCount> ImportDump(const std::string& path, const std::string& bytes);
    ImportCount ImportRecords(RecordKind kind, const std::string& bytes);
    bool Conflicts(RecordKind kind, const std::vector<int>& codes);
    void Merge();

    ui::Form& form_;
    RecordImages builtIn_;
    const std::vector<CodeRecord>& codes_;
    std::function<bool()> learningEnabled_;
    LearnedStore store_;
    LearnedFiles files_;
    RecordImages images_;
    BuiltMemory allocated_;
};

// The image a game's record teaches: its bytes with the built-in counts.
Bytes LearnedImage(RecordKind kind, const Bytes& record);

// An imported image as it may be taken for the row's code: it carries that
// code inside (item +0x0C, creature +0x00, magic +0x00), an item's or a
// creature's name ends with a zero inside its field, and the counts are the
// built-in ones, as for a learned image; nothing when it fails. A row's name
// must also be the one its image carries (the store checks that).
std::optional<Bytes> CheckedImportImage(RecordKind kind, int code, const Bytes& image);

// Whether every known byte of a partial image is the image's.
bool AgreesWith(const PartialImage& partial, const Bytes& image);

} // namespace kelvane::swdcf
