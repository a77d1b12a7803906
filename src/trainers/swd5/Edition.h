#pragma once

// The SWD5 engine runs 轩辕剑伍：一剑凌云山海情 and its side story
// 轩辕剑外传：汉之云 (SWDHC). One trainer window serves both; an edition holds what
// sets one game's trainer apart: the releases it knows and their addresses,
// the character record's shape, its texts and tables.

#include "base/Types.h"
#include "launcher/CheatToggle.h"
#include "launcher/CodePatch.h"
#include "launcher/RelativePatch.h"
#include "trainers/NumberWidth.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::swd5 {

enum class Release { Simplified104a, Simplified104, Traditional104a, Traditional104, Swdhc102 };

inline bool IsSimplified(Release release) {
    return release == Release::Simplified104a || release == Release::Simplified104;
}

// One release's addresses. Data entries of a traditional release lie 0x40
// below the simplified ones; code entries are the release's own.
struct AddressSet {
    Address nameTableBase = 0; // character record 0
    Address partyTable = 0;
    Address inventoryVector = 0;
    Address money = 0;
    Address minimapBlock = 0;
    Address buttonLabelHolder = 0;
    Address fieldWalkBlock = 0;
    Address spoilsArea = 0;
    Address spoilsVector = 0;
    Address gameMode = 0;
    Address battlePointer = 0;
    Address saveMenuFlag = 0;
    Address encounterByte = 0;
    // SWDHC only. The minimap's frame and map objects hang here rather than
    // in the minimap block where 0.
    Address mapViewHolder = 0;
    Address actionThreshold = 0; // float
    Address magicItemHolder = 0;
    Address creaturePotVector = 0;
    Address forgingValues = 0;
    Address forgedItemVector = 0;
    Address enemyActionPatchByte = 0;

    Address moneyPatchByte = 0;
    Address oneHitPatchByte = 0;
    Address bothSidesOneHitPatchWord = 0;
    Address freeSaveCodeByte1 = 0;
    // A second candidate for the byte above where the release's tables
    // disagree on it; 0 where they do not.
    Address freeSaveCodeByte1Alternative = 0;
    Address freeSaveCodeByte2 = 0;
    Address noEncounterPatchBase = 0; // the byte patched is the one after it
};

AddressSet Swd5Addresses(Release release);

// The value at the game-mode address while a battle runs.
inline constexpr std::int32_t kBattleMode = 7;

// What a release's code patches write. A patch the release has no bytes for
// is empty, and its cheat cannot be switched there.
struct CheatPatches {
    RelativePatch oneHit;      // "一击必杀"
    RelativePatch noEncounter; // "不遇敌"
    // "自由存档": one patch per candidate site of its first byte; the one
    // whose bytes the game holds is used.
    std::vector<CodePatch> freeSave;
    CodePatch money;           // "金钱不减"
    CodePatch bothSidesOneHit; // "一击必杀1"; where the one-hit patch is fixed bytes, its first byte only
    // Where the game takes fixed bytes: "一击必杀" itself, and "直接行动" and
    // "打不还手", which otherwise hold the battle's gauges.
    CodePatch oneHitFixed;
    CodePatch partyActsAtOnce;
    CodePatch enemiesWait;
};

CheatPatches Swd5CheatPatches(Release release);

AddressSet SwdhcAddresses(Release release);
CheatPatches SwdhcCheatPatches(Release release);

// How one release is told from the others: the hero's name where that
// release keeps it, and the version text, exactly, or any other text.
struct ReleaseSign {
    Release release;
    Address heroNameAt;
    const char* version; // nullptr: any text the signs before it did not take
    const char* status;
};

// A box of the attributes tab: a field of the character record, where it
// sits (column, row, first or second box of the row), and which of "+10"
// and "×10" change it.
struct AttributeField {
    const char* label; // "" for a row's second box
    std::uint32_t offset;
    Width width;
    int column;
    int row;
    int slot;
    bool addTen;
    bool timesTen;
};

// Where a battle keeps what the cheats change, from the battle object.
struct BattleLayout {
    std::uint32_t partyUnits = 0;    // pointer to the party's unit pointers
    std::uint32_t enemyUnits = 0;    // pointer to the enemies' unit pointers
    std::uint32_t partyMomentum = 0; // 32-bit
    std::uint32_t enemyMomentum = 0; // 32-bit
    int partyUnitCount = 0;
    int enemyUnitCount = 0;
    std::uint32_t unitCharacterBlock = 0; // a party unit's pointer to the block with its character code
    std::uint32_t blockCharacterCode = 0;
    std::uint32_t partyGauge = 0; // float action gauge of a party unit
    std::uint32_t enemyGauge = 0; // float action gauge of an enemy unit
};

// The minimap block and the two objects it points to.
struct MinimapLayout {
    std::uint32_t frameObject = 0; // pointer
    std::uint32_t mapObject = 0;   // pointer
    std::uint32_t left = 0;        // 32-bit
    std::uint32_t top = 0;         // 32-bit
    std::uint32_t colour1 = 0;     // byte
    std::uint32_t colour2 = 0;     // byte
    std::uint32_t opacity = 0;     // byte
    std::uint32_t objectWidth = 0; // 32-bit, in either object
    std::uint32_t objectHeight = 0;
    // A size slider's position p gives p × widthStep by p × heightStep; the
    // place slider's moves the corner that far up and left from its start.
    std::int32_t widthStep = 0;
    std::int32_t heightStep = 0;
    std::int32_t startLeft = 0;
    std::int32_t startTop = 0;
    // The size sliders step by a hundredth of the screen instead, and two
    // more sliders follow: "颜色3" and "行走速度".
    bool sizeFromScreen = false;
    std::uint32_t walkingSpeed = 0; // float in the field-walk block
};

// Where the editions' cheats work differently.
struct CheatMechanisms {
    // "一击必杀" writes fixed bytes, which "一击必杀1" shares; otherwise it
    // adds to the byte it finds.
    bool oneHitFixed = false;
    // "直接行动" and "打不还手" patch the game; otherwise they hold gauges.
    bool actionPatches = false;
    // "自由存档" also opens the save menu and relabels its leave button.
    bool saveMenuLabel = true;
    Width sceneCode = Width::Int32; // what " 练级" writes
    bool oneHitHeldInBattle = true; // the F1 box out of reach while a battle runs
    bool sceneCodeBoxWrites = true; // otherwise only " 练级"'s timer reads the box
    // Every hotkey of the program is cleared before the hotkey step, so a
    // key another window registered never outlives this trainer's tick.
    bool hotkeysClearedFirst = false;
};

// The sixteen cheats of "战斗●其它" in the order of their keys.
enum Cheat {
    kOneHit,           // F1
    kNoEncounters,     // F2
    kLevelling,        // F3
    kFreeSave,         // F4
    kLockLife,         // F5
    kLockStamina,      // F6
    kLockSpirit,       // F7
    kLockSkillPoints,  // F8
    kMomentumHigh,     // F9
    kPartyActsAtOnce,  // F10
    kEnemiesWait,      // F11
    kEnemyMomentumLow, // F12
    kMoneyKept,        // H
    kBothSidesOneHit,  // J
    kCounterAway,      // K
    kCounterLevelling, // L
    kCheatCount
};

struct CheatCaption {
    const char* off = "";
    const char* on = ""; // the off caption where the caption does not change
    Hotkey hotkey;
};

// What the engine's parts need to know of a game's character records.
struct Edition {
    int characters;             // playable characters, codes 1 to characters
    std::uint32_t recordStride; // bytes from one character record to the next
    std::uint32_t skillRecord;  // offset of the skill count; codes follow it
    int maxSkills;

    // The "物品●技能" tab: the CodeLists of its pick lists (code, blanks up
    // to the ninth character, name) and how many spoils entries the
    // trainer's spoils area holds.
    std::string_view itemList;
    std::string_view creatureList;
    std::string_view skillList;
    int spoilsCapacity = 0;
    // What the tab learns from the game (swd5/Learning.h): the game's name
    // in its store, the store's file in the profile folder, the file of the
    // current directory that "导入记录" and "导出记录" use, and the codes the
    // game's items have.
    std::string learnedGame;
    std::string learnedFile;
    std::string recordsFile;
    int firstItemCode = 0;
    int lastItemCode = 0;

    std::string gameName; // in the window's caption
    const char* windowClass = "";
    const char* titleFragment = "";
    const char* absentStatus = "";
    const char* wrongReleaseNotice = "";
    const char* heroName = ""; // GBK, simplified, as a name read from the game is compared
    Address versionAt = 0;
    std::vector<ReleaseSign> releases; // tried in order
    AddressSet (*addresses)(Release) = nullptr;
    CheatPatches (*patches)(Release) = nullptr;

    // The character record beyond its skills.
    std::uint32_t nameBytes = 0;   // the name field, its terminating zero included
    std::uint32_t personality = 0; // 16-bit, a row of the personality list
    // A 16-bit field the game needs non-zero for a character to act:
    // "人物判断" sets it where it is 0.
    std::uint32_t readyField = 0;
    std::int32_t readyValue = 0;
    std::vector<AttributeField> fields;

    // What "人物判断" writes before a record: firstNumber + the record's
    // index; records before firstRepaired are left alone.
    std::int32_t firstNumber = 1;
    int firstRepaired = 0;
    // Refreshing runs "人物判断" while party slot 1 shows no one.
    bool readsPartyItself = false;

    int partySlots = 0;
    const char* emptySlotName = ""; // the party slots' extra row, code 0
    bool firstSlotMayBeEmpty = false;
    // Names of the characters' list that are not known: shown, never written.
    const char* unknownNamePrefix = "";

    // Cheats.
    std::array<CheatCaption, kCheatCount> cheats{};
    CheatMechanisms mechanisms;
    BattleLayout battle;
    std::uint32_t encounterCounter = 0;     // in the field-walk block
    std::int32_t counterAwayAbove = 0;      // "不遇敌1": a counter above it is set to 0
    std::int32_t counterLevellingBelow = 0; // " 练级1": a counter below it is raised
    std::int32_t counterLevellingValue = 0;
    MinimapLayout minimap;
    // The game's menu-label block: where in it the leave button's label lies,
    // the label while saving anywhere, and its own.
    std::uint32_t leaveButtonLabel = 0;
    const char* saveLabel = "";
    const char* leaveLabel = "";

    std::string_view characterList;   // CodeList
    std::string_view personalityList; // CodeList
    std::string_view help;
    std::string_view walkthrough;

    // The window's tabs; the first three are the attributes, the items and
    // the cheats. The skills sit on the attributes tab instead of the items
    // tab where skillsBesideAttributes.
    std::vector<const char*> tabs;
    int walkthroughTab = 0;
    int helpTab = 0;
    bool skillsBesideAttributes = false;
};

const Edition& Swd5Edition();
const Edition& SwdhcEdition();

} // namespace kelvane::swd5
