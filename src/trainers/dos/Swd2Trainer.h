#pragma once

// The trainer of the two twin DOS games in DOSBox, 轩辕剑贰 and its side story
// 枫之舞: one window and one set of rules, given each game's addresses, texts
// and tables as an edition. Four characters' attributes, status and eleven
// equipment slots, the shared money and five herb counts, the 50-slot item
// list and each character's 50-slot spell list, and six cheats on Shift+F1 to
// Shift+F6.

#include "launcher/CheatToggle.h"
#include "launcher/TableText.h"
#include "trainers/RowIdentity.h"
#include "trainers/dos/DosTrainerWindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

namespace swd2 {

enum Control {
    kStatusLabel = 100,
    kCharacterGroup,
    kCharacterLabel,
    kCharacterList,
    kStatusListLabel,
    kStatusList,
    kMoneyLabel,
    kMoney,
    kBaseLabel,
    kBaseOverride,
    kCheckEquipment,           // "判断装备": a button the game's players know, with nothing behind it
    kFirstField = 200,         // + the offset in the character record it shows (8 to 107)
    kFirstRowLabel = 320,      // + attribute row
    kFirstEquipmentList = 360, // + slot
    kFirstEquipmentLabel = 380,
    kItemsGroup = 400,
    kKindLabel,
    kKindList,
    kCurrentList,
    kCatalogue,
    kSearchText,
    kSearchButton,
    kHerbLabel,
    kFirstHerb = 420, // + herb
    kCheatGroup = 430,
    kFirstCheat = 431,  // + cheat number - 1
    kKeySettings = 490, // "热键设置"
    kRestoreOption,     // "游戏重开后恢复修改"
    kWalkthrough = 500,
    kHelp = 501,
};

// Offsets in a character record.
constexpr int kStatusField = 8;
constexpr int kFirstEquipmentField = 16; // + 2 * slot
constexpr int kByteField = 44;           // the one field of a single byte
constexpr int kLifeField = 45;
constexpr int kLifeMaxField = 47;
constexpr int kLevelField = 49;
constexpr int kStaminaField = 53;
constexpr int kStaminaMaxField = 55;
constexpr int kSpellListField = 109;
constexpr int kRecordSize = 0x9F;

constexpr int kCharacters = 4;
constexpr int kEquipmentSlots = 11;
constexpr int kHerbs = 5;
constexpr int kListSlots = 50;
constexpr int kItemsKind = 4; // entry of the list-kind selector; 0 to 3 are the characters' spells

constexpr int kCheatLife = kFirstCheat;
constexpr int kCheatStamina = kFirstCheat + 1;
constexpr int kCheatStatus = kFirstCheat + 2;
constexpr int kCheatEnemies = kFirstCheat + 3;
constexpr int kCheatLevelling = kFirstCheat + 4;
constexpr int kCheatNoBattles = kFirstCheat + 5;
constexpr int kCheatLockTimer = 10; // + cheat number

} // namespace swd2

// What sets the two games apart. Addresses are offsets from the emulated
// memory's base.
struct Swd2Edition {
    std::string title; // the game's name in the window caption
    std::uint32_t stateWord = 0;
    int peaceState = 0;                 // the state word's value while no battle runs
    std::uint32_t battleShift = 0;      // how far the records move during a battle (modulo 2^32)
    std::uint32_t records = 0;          // the first character record, from the record base
    std::uint32_t itemList = 0;         // from the record base
    std::uint32_t herbs = 0;            // from the record base
    std::uint32_t enemies = 0;          // from the base
    std::uint32_t encounterCounter = 0; // from the base (the record base outside battle)
    DosReleaseMark releaseMark;
    DosGameSigns signs; // what the mark tells
    std::string runningStatus;
    std::string mayNotBeStatus;
    std::string mayNotBeNotice;
    std::array<std::string, swd2::kCharacters> characters;
    std::array<std::string, swd2::kEquipmentSlots> equipmentLabels;
    std::string byteFieldLabel; // the row of the byte at +44 and the word at +51
    std::string field101Label;  // the row of +101 and +103
    std::string_view items;     // CodeLists
    std::string_view spells;
    std::string_view walkthrough;
    std::string_view help;
    std::string keysGame; // whose keys the player chooses
};

const Swd2Edition& Swd2Game();
const Swd2Edition& Swd2wGame();

class Swd2Trainer final : public DosTrainerWindow {
  public:
    Swd2Trainer(const Swd2Edition& edition, const ui::Form& owner, TrainerHost& host);

  private:
    void AttachTick() override;
    void RefreshTick() override;
    void CheckRelease(bool inBattle);
    // Where the game keeps the characters now: a battle moves them.
    void FollowBattleState();

    std::uint32_t FieldOffset(int character, int field) const; // in the records the window shows
    std::uint32_t BattleFieldOffset(int character, int field) const;
    std::uint32_t MoneyOffset() const;
    std::uint32_t HerbOffset(int herb) const;
    std::int32_t ReadField(int character, int field) const;
    void ShowCharacter(int character);
    void ShowEquipment(int character);
    void WriteField(int field);
    void WriteMoney();
    void WriteHerb(int herb);
    void SelectEquipment(int slot);
    void AddStatusFlag();
    void SelectCharacter();

    const std::vector<CodeEntry>& KindTable(int kind) const;
    std::uint32_t SlotOffset(int kind, int slot) const;
    std::int32_t ReadSlot(int kind, int slot) const;
    bool WriteSlot(int kind, int slot, int code) const;
    std::string SlotText(int kind, int slot, int code) const;
    static Bytes SlotBytes(int kind, int code);
    void SelectKind();
    void ReadCurrentList();
    bool ListShowsWhereTheGameKeepsIt(int kind) const;
    void ShowSlot(int slot, const Bytes& shows, const std::string& text);
    void AddSelectedEntries();
    void RemoveSelectedEntries();
    void Search();

    bool InBattle() const;
    void LockToMaximum(int currentField, int maximumField);
    void RestoreStatus();
    void ClearEnemies();
    void CallBattles();
    void AvoidBattles();

    const Swd2Edition& edition_;
    std::uint32_t recordBase_ = 0; // offset of the record base from the base
    bool warned_ = false;
    std::vector<CodeEntry> items_;
    std::vector<CodeEntry> spells_;
    CheatToggles cheats_;
    int shownCharacter_ = 0;
    bool showing_ = false;                // fields being filled from the game: nothing to write back
    int listKind_ = -1;                   // the kind the current list's rows were read for
    std::vector<RowIdentity> shownSlots_; // what each row of the current list shows, by slot
    int searchPosition_ = 0;
};

} // namespace kelvane
