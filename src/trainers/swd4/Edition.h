#pragma once

// The SWD4 engine runs 轩辕剑肆：黑龙舞兮云飞扬 and its side story
// 轩辕剑肆外传：苍之涛. One trainer window serves both; an edition holds what
// sets one game's trainer apart: its window, the hero whose name tells the
// game's data apart, where that data lies in the reference layout, the
// character record's boxes, texts and tables.

#include "base/Types.h"
#include "trainers/NumberWidth.h"
#include "trainers/swd4/Settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::swd4 {

// The game's data addresses, by role. When the game's data lies elsewhere
// than in the reference layout, every one of them moves by the same amount
// as the hero's name (the anchor).
enum Role {
    kHeroName,       // character record 0, which starts with the hero's name
    kOwnedItems,     // list head "所有物品"
    kCurrentItems,   // list head of the second item mode
    kMagicLists,     // the first character's magic list head
    kTreasureHolder, // holder of the 法宝 experience list
    kProductTables,
    kBuildingHolder,
    kPracticeHall,
    kMoney,
    kBattleState,
    kGauges,    // battle unit 0's action gauge
    kEnemyLife, // enemy 0's life
    kEncounterSteps,
    kCompanionPointer, // pointer to 屈娴's battle record; 0: the game has none
    kMachinePointer,   // pointer to 机关屋's battle record; 0: the game has none
    kMinimap,
    kEscorts,
    kCreatureHead, // pointer to the 天书's first creature; 0: the game keeps none
    kRoles,
};
using AddressSet = std::array<Address, kRoles>;

// The set moved by delta bytes; a role the game does not have stays 0.
AddressSet Shifted(const AddressSet& set, std::int64_t delta);

// A box of the "人物●装备" tab bound to a field of the chosen character's
// record (or of the money block), and where it sits: column 0 holds the
// labelled rows, 1 the right-hand block; slot 0 or 1 of a row of two.
struct AttributeField {
    const char* label; // empty: unlabelled, or the second box of the label before it
    std::uint32_t offset;
    Width width;
    int column;
    int row;
    int slot;
};

inline constexpr int kCharacters = 3;
inline constexpr int kEquipmentSlots = 6; // 武器, 护具, 饰品 two, 法宝 two
inline constexpr int kMoneyFields = 5;
inline constexpr int kWorks = 4; // a building's 治金, 整备, 制药 and 神技

// Where a product entry's list lies: the block of one of the product tables.
struct ProductPlace {
    int table; // the tables' pointers lie one after the other, 4 bytes each
    int block;
};

// The 天书's town as the game keeps it. The building box lists the product
// entries first, then the entry that shows the buildings in detail, then,
// where the game keeps the 天书's creatures in a list the trainer adds to,
// the entry that shows them.
struct TownLayout {
    std::vector<std::string> entries;   // the product entries and the details entry
    std::vector<ProductPlace> products; // product entry e is entries[e]
    std::string creaturesEntry;         // empty: the building box has no creature entry
    std::uint32_t firstBuilding = 0;    // from the building holder to the first building's pointer
    std::uint32_t nextBuilding = 0;     // where a building keeps the next one's address
    std::uint32_t level = 0;            // 等级; 0: a building has none
    std::array<std::uint32_t, kWorks> works{};

    int DetailsEntry() const { return static_cast<int>(products.size()); }
    int CreaturesEntry() const { return creaturesEntry.empty() ? -1 : DetailsEntry() + 1; }
    std::vector<std::string> BoxEntries() const {
        std::vector<std::string> box = entries;
        if (!creaturesEntry.empty())
            box.push_back(creaturesEntry);
        return box;
    }
};

// The lists of the "物品●法术" tab: 所有物品, the second item list, 所有物品
// again to add to, each character's magic, the 法宝 experience list.
inline constexpr int kItemModes = 3 + kCharacters + 1;

// How the game builds the nodes of its item and magic lists. Both games keep
// a node's code at +0x00, its two counts at +0x06 and +0x08, its BIG5 name
// from +0x0C and the record's 54 words from +0x30.
struct ListNodeLayout {
    std::uint32_t size = 0;
    std::uint32_t next = 0; // the next node's address, 0 at the end
    // What a new node carries besides its record, and where.
    std::uint32_t markOffset = 0;
    std::string mark;
};

// The 法宝 experience list: the holder's value names an object that holds
// the first node at `next`, as each node holds the one after it; a node
// keeps an item code at +0x0C and two experience values.
struct TreasureListLayout {
    std::uint32_t next = 0;
    std::array<std::uint32_t, 2> values{};
    Width width = Width::Int16;
    int rows = 0; // the most shown
};

// When the battle-state word says a battle is under way: it holds a value,
// or it is not 0. A word that cannot be read is no battle either way, so
// nothing that belongs to a battle runs against a game that has gone.
enum class BattleTest { Equals, NotZero };
struct BattleWord {
    BattleTest test = BattleTest::Equals;
    std::int32_t value = 0;
};

// The two escorts' battle records: one after the other from the escorts'
// address, or each named by a pointer there (stride apart), the record lying
// `recordOffset` past the pointer's value.
struct EscortLayout {
    std::uint32_t stride = 0;
    bool byPointer = false;
    std::uint32_t recordOffset = 0;
};

struct Edition {
    std::string gameName; // in the window caption
    std::string windowClass;
    std::string titleFragment;
    std::string absentStatus;
    std::string supportedStatus;
    std::string wrongLayoutStatus;
    std::string wrongLayoutNotice;
    std::string heroBig5;     // the hero's name as the game holds it while it is unchanged
    std::string heroNameText; // the name box's first text
    std::string renameNotice; // asks for the hero's new name when the player says it changed

    AddressSet reference;
    // Never moved with the data: new list nodes go into the free area, and
    // the encounter patch's addresses are taken only from an exact match.
    Address freeArea = 0;
    std::uint32_t freeAreaSize = 0;
    // Where new creature nodes of the 天书 go, with a town that has a
    // creature entry.
    Address creatureArea = 0;
    std::uint32_t creatureAreaSize = 0;
    Address encounterPatchSite = 0;
    Address encounterNumberWord = 0;
    BattleWord battle;

    // Battles: units 0 to 4 are the party, 5 to 9 the enemies.
    std::uint32_t unitStride = 0;
    std::int32_t fullGauge = 0; // "直接行动" fills the party's gauges to this
    EscortLayout escorts;
    std::uint32_t battleRecordOffset = 0; // from the value of 屈娴's and 机关屋's pointers
    // The game reads an encounter number of 0 as "no encounters" in one game
    // and takes it for the least number in the other, which then shows 1.
    bool encounterNumberAtLeastOne = false;

    std::array<std::string, kCharacters> characters;
    std::uint32_t recordStride = 0;
    std::vector<AttributeField> fields;
    std::uint32_t equipmentCodes = 0; // the first of six 16-bit codes in the record
    std::array<std::string, kMoneyFields> moneyLabels;
    // A float whose bytes are those of two 16-bit fields of the record; shown
    // for what it reads, never written (writing it would change both). 0:
    // the edition has none.
    std::uint32_t overlappingFloat = 0;

    TownLayout town;

    SettingsHalf settings = SettingsHalf::Swd4; // its lines of the settings file both trainers share

    std::array<std::string, kItemModes> itemModes; // the mode box's entries
    ListNodeLayout listNodes;
    TreasureListLayout treasures;
    bool itemsIntoMagicLists = false; // the "物品" button also serves the magic modes
    // Whether the game keeps its second item list up to date. Where it does
    // not, the second mode only empties the grid, and no walk reads the list
    // (its words may be anything, and nodes read there could hide free room).
    bool secondItemList = true;
    Role dumpedList = kOwnedItems; // the list head the "读取物品" dump reads

    // What the trainer learns from the game (Swd4Learning.h): the game's
    // name in its store, the store's file in the profile folder, and the
    // file of the current directory that "导入记录" and "导出记录" use.
    std::string learnedGame;
    std::string learnedFile;
    std::string recordsFile;

    std::string_view itemTable; // RecordTables
    std::string_view magicTable;
    std::string_view livingTable;
    std::string_view help;
    std::string_view walkthrough;
};

const Edition& Swd4Edition();
const Edition& Swd4wEdition();

} // namespace kelvane::swd4
