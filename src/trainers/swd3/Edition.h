#pragma once

// The SWD3 engine runs two games, 轩辕剑叁：云和山的彼端 and its side story
// 轩辕剑叁外传：天之痕. One trainer window serves both; an edition holds what
// sets one game's trainer apart: where the game keeps its records, lists and
// code, the spare memory new list nodes go into and how they are laid out,
// the limits of adding, the tables, texts and cheats.

#include "base/Types.h"
#include "launcher/CheatToggle.h"
#include "launcher/CodePatch.h"
#include "trainers/NumberWidth.h"
#include "trainers/swd3/ListNodes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::swd3 {

struct GameAddresses {
    Address releaseText = 0;
    Address recordA = 0; // character records, Edition::recordAStride apart
    Address recordB = 0; // 绝技 records, kRecordBStride apart
    Address money = 0;
    Address equipment = 0; // equipment slots, kEquipmentStride apart
    Address weaponList = 0;
    Address magicItemList = 0;
    Address ownedItemList = 0;
    Address categoryList = 0;
    Address skillLists = 0; // one pointer a character to its skill list object
    Address battleState = 0;
    Address walkingSpeed = 0;
    Address saveMenu = 0;
    Address skillSlotProbe = 0; // of the first character's area where each has one
    Address itemSlotProbe = 0;
    Address affection = 0;   // a pointer to the affection table; 0: the game has none
    Address ghostKind = 0;   // a word holding the address of the talisman ghost's kind
    Address ghostRecord = 0; // the talisman ghost's values
};

inline constexpr std::uint32_t kRecordBStride = 0x60;
inline constexpr std::uint32_t kEquipmentStride = 0x40;
inline constexpr std::uint32_t kEquippedWeapon = 0x00;
inline constexpr std::uint32_t kEquippedMagicItem1 = 0x1C;
inline constexpr std::uint32_t kEquippedMagicItem2 = 0x20;
inline constexpr std::uint32_t kAffectionField = 0x16;
inline constexpr std::uint32_t kAffectionStride = 0x18;

inline constexpr int kCharacters = 4;

// How far a list walk goes.
inline constexpr std::size_t kMaxListNodes = 1001;      // beyond it a list counts as broken
inline constexpr std::size_t kWeaponMatchNodes = 67;    // the first node and 66 more
inline constexpr std::size_t kMagicItemMatchNodes = 37; // the first node and 36 more

struct CodeRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
    bool Holds(std::int32_t code) const { return code >= first && code <= last; }
};

enum class Record { A, B, Money, Affection };

// A box of the "人物属性" tab bound to one value of the selected character,
// and where it sits: column (0 left, 1 middle, 2 right), row, and the slot of
// the box in a row of two.
struct AttributeField {
    const char* label; // empty: the second box of the label before it
    Record record;
    std::uint32_t offset;
    Width width;
    bool addsAmount; // the add-amount button raises it
    int column;
    int row;
    int slot;
};

enum Cheat {
    kCheatLife,
    kCheatSpirit,
    kCheatStamina,
    kCheatSpecialSkill,
    kCheatActFirst,
    kCheatNoCounter,
    kCheatOneHit,
    kCheatNoEncounters,
    kCheatLevelling,
    kCheatMoney,
    kCheatWalkingSpeed,
    kCheatSaveMenu,
    kCheats,
};
inline constexpr int kPatchCheats = kCheatMoney + 1; // the cheats before the walking speed

// A cheat box: its off caption, its hotkey, and for the patch cheats the
// patch. A site with no restore bytes puts back what the game held there
// before the patch, read when switching on.
struct CheatSpec {
    std::string caption;
    Hotkey hotkey;
    CodePatch patch;
};

struct Edition {
    std::string gameName;      // in the window caption
    std::string titleFragment; // BIG5 bytes of the game window's title
    std::string releaseText;   // the supported release, by the text the game holds
    std::string supportedStatus;
    std::string absentStatus;
    std::string wrongReleaseNotice;
    bool wrongReleaseShowsText = false; // the status shows the release text read

    GameAddresses addresses;
    Width battleWidth = Width::Int32;
    std::int32_t battleValue = 0; // while the battle-state word holds it, a battle is under way
    Address skillSlotBase = 0;
    Address itemSlotBase = 0;
    std::uint32_t skillProbeStride = 0; // the slot probe moves with the chosen character by this

    std::array<std::string, kCharacters> characters;
    std::uint32_t recordAStride = 0;
    std::vector<AttributeField> fields;
    int elementRow = -1; // the 属性 drop-down list (record A + kElementField) in the middle column; -1: none
    std::string_view amountDefault;
    CodeRange equipmentCodes;
    CodeRange skillCodes;
    bool talismanGhost = false;

    // Nodes the trainer builds.
    bool itemHeapBlocks = false;   // item nodes sit in heap blocks of the game's debug heap
    std::uint32_t textPointer = 0; // where a built node keeps its text pointer
    SlotRule itemSlots;
    SlotRule skillSlots;
    std::uint32_t skillAreaStride = 0; // each character's skills have an area this far apart; 0: one shared
    int maxItemRows = 0;               // rows one add may take; 0: no limit
    std::string tooManyItems;
    int maxSkillRows = 0;
    std::string tooManySkills;
    std::string skillScreenOpen;

    // The item grid.
    std::string codeCaption;
    std::array<std::string, 5> nameCaptions; // by GridMode
    bool namesFromNodes = false;             // modes 1 to 3 show the node's own text
    std::string otherItem;                   // a code the item RecordTable does not hold
    std::size_t maxGridRows = 0;
    bool writesCells = false; // an edited count is written into the game
    bool addModeRefillsPicks = false;

    // The skill list.
    std::size_t maxSkillsRead = 0;
    bool readingStopsAtForeignCode = false; // else such a code is listed as "其它技能"
    bool readingPlaysSound = false;
    bool choosingClearsMarks = false;
    bool readingClearsMarks = false;
    // The skill pick list shows the skill CodeList, taking each skill's
    // numbers from the RecordTable row of its code; else it shows the
    // RecordTable.
    bool skillPicksFromNames = false;

    std::array<CheatSpec, kCheats> cheats;
    bool hotkeys = false; // registered while the game is in front and no battle runs
    Hotkey emptyItemsKey;
    Hotkey emptySkillsKey;
    std::string_view speedDefault;
    bool speedHoldsUp = false; // switching the walking speed on walks a step first

    // What the trainer learns from the game (Swd3Learning.h): the game's
    // name in its store, the store's file in the profile folder, and the
    // file of the current directory that "导出记录" writes and "导入记录" reads.
    std::string learnedGame;
    std::string learnedFile;
    std::string recordsFile;

    std::string_view itemNames; // CodeLists and RecordTables
    std::string_view itemRecords;
    std::string_view skillNames;
    std::string_view skillRecords;
    std::string_view help;
    std::string_view walkthrough;
};

inline constexpr std::uint32_t kElementField = 0x37;

const Edition& Swd3Edition();
const Edition& Swd3wEdition();

} // namespace kelvane::swd3
