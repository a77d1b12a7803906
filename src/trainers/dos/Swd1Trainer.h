#pragma once

// The trainer of 轩辕剑壹, the DOS game in DOSBox: the three characters'
// attributes and equipment, the shared money, the 48-slot inventory and seven
// cheats on Shift+F1 to Shift+F7.

#include "launcher/CheatToggle.h"
#include "launcher/TableText.h"
#include "trainers/RowIdentity.h"
#include "trainers/dos/DosTrainerWindow.h"

namespace kelvane {

namespace swd1 {

enum Control {
    kStatusLabel = 100,
    kCharacterGroup,
    kCharacterLabel,
    kCharacterList,
    kFirstField = 110, // + the record word it shows
    kFirstFieldLabel = 130,
    kStatusList = 150,
    kFirstEquipmentList = 160, // + slot
    kFirstEquipmentLabel = 170,
    kBaseLabel = 180,
    kBaseOverride,
    kInventoryGroup = 200,
    kReadInventory,
    kCurrentItems,
    kCatalogueLabel,
    kCatalogue,
    kSearchText,
    kSearchButton,
    kCheatGroup = 210,
    kFirstCheat = 211, // + cheat number - 1
    kKeySettings = 290, // "热键设置"
    kRestoreOption,     // "游戏重开后恢复修改"
    kWalkthrough = 300,
    kHelp = 400,
};

constexpr int kCheatHealth = kFirstCheat;
constexpr int kCheatMana = kFirstCheat + 1;
constexpr int kCheatStatus = kFirstCheat + 2;
constexpr int kCheatEnemies = kFirstCheat + 3;
constexpr int kCheatLevelling = kFirstCheat + 4;
constexpr int kCheatNoBattles = kFirstCheat + 5;
constexpr int kCheatTownBattles = kFirstCheat + 6;
constexpr int kCheatLockTimer = 10; // + cheat number

// The sixteen 16-bit words of a character record.
constexpr int kLevelWord = 0;
constexpr int kExperienceWord = 5; // and 6
constexpr int kMoneyWord = 7;      // kept in the first record only
constexpr int kHealthMaxWord = 11;
constexpr int kManaMaxWord = 12;
constexpr int kHealthWord = 13;
constexpr int kManaWord = 14;
constexpr int kStatusWord = 15;
constexpr int kRecordWords = 16;

} // namespace swd1

class Swd1Trainer final : public DosTrainerWindow {
  public:
    Swd1Trainer(const ui::Form& owner, TrainerHost& host);

  private:
    void AttachTick() override;
    void RefreshTick() override;
    void ApplyHotkeyGate();
    DosGameSigns GameSigns() const;
    bool ShowsOwnRecords() const;
    bool IsItemCode(int code) const;

    void ShowCharacter(int character);
    void ShowEquipment(int character);
    void WriteField(int word);
    void WriteStatus();
    void WriteEquipment(int slot);
    void SelectCharacter();

    void ReadInventory();
    void ShowSlot(int slot, int code, const std::string& text);
    void AddSelectedItems();
    void RemoveSelectedItems();
    void Search();
    std::string ItemName(int code) const;

    bool InBattle() const;
    void LockHealth(int currentWord, int maximumWord);
    void RestoreStatus();
    void ClearEnemies();
    void CallBattle();
    void AvoidBattles();
    void SwitchTownEncounters();

    std::vector<CodeEntry> items_;
    std::vector<RowIdentity> inventoryRows_; // what each row of the current list shows, by slot
    CheatToggles cheats_;
    std::uint32_t cheatsBackFor_ = 0; // the DOS game the kept cheats were brought back into
    int shownCharacter_ = 0;
    bool showing_ = false; // fields being filled from the game: nothing to write back
    int searchPosition_ = 0;
};

} // namespace kelvane
