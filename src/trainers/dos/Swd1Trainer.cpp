/*
 * Provides the trainer window for the first DOS game. It shows and edits the three character
 * records, their equipment and the 48-slot inventory at fixed offsets in the emulated memory, and
 * runs seven hotkey cheats. Each attach tick finds DOSBox, starts the refresh and brings back kept
 * cheats only when the memory shows SWD1's signs. Each refresh tick redraws the chosen record
 * without writing it back, with showing_ guarding the edit handlers. Inventory rows remember the
 * byte they showed, so a removal is refused once the game has changed a slot.
 */
#include "trainers/dos/Swd1Trainer.h"

#include "data/Builtin.h"
#include "input/Hotkeys.h"
#include "input/KeyPress.h"
#include "input/VirtualKeys.h"
#include "launcher/ActName.h"
#include "launcher/ListSearch.h"
#include "launcher/PromptSound.h"
#include "launcher/Version.h"

#include <algorithm>
#include <string>

namespace kelvane {

namespace {

// ---- the game's memory, as offsets from the emulated memory's base ----
using namespace swd1;

// Three records of 0x20 bytes, 16 words each, start here. For example, WordOffset(1, 7) is 0x1E54F
// + 0x20 + 14 = 0x1E57D.
constexpr std::uint32_t kCharacterRecords = 0x1E54F;
constexpr std::uint32_t kRecordSize = 0x20;
constexpr std::uint32_t kBattleMarker = 0x1BAA7; // also the encounter counter outside battle
constexpr std::uint32_t kTownEncounters = 0x1BA79;
constexpr std::uint32_t kEnemyHealth = 0x20CD4;
constexpr int kEnemies = 8;
// Each character has five equipment bytes; character c's slots start at kEquipment + 5c.
constexpr std::uint32_t kEquipment = 0x1E5B3;
constexpr int kEquipmentSlots = 5;
constexpr std::uint32_t kInventory = 0x1E4EF;
constexpr int kInventorySlots = 48;
// 0x7B marks an empty slot: additions look for it, and removals write it.
constexpr int kEmptySlot = 0x7B;
constexpr int kBattleMark = 0x23;
constexpr int kCharacters = 3;
// From the inventory to the end of the records: where the game's signs are
// read at once.
constexpr std::uint32_t kSignsLength = kCharacterRecords + kRecordSize * kCharacters - kInventory;

std::uint32_t WordOffset(int character, int word) {
    return kCharacterRecords + kRecordSize * static_cast<std::uint32_t>(character) +
           2 * static_cast<std::uint32_t>(word);
}

// The signed word of a record read at once; -1, as a failed word read gives,
// when the record could not be read.
std::int32_t WordIn(const Bytes& record, int word) {
    const auto at = 2 * static_cast<std::size_t>(word);
    if (record.size() < at + 2)
        return -1;
    // The word is little-endian; the cast to int16 makes 0xFFFF read as -1, the same as a failed
    // word read.
    return static_cast<std::int16_t>(record[at] | record[at + 1] << 8);
}

// ---- the window ----
const char* const kCharacterNames[kCharacters] = {"燕赤霞", "宁采臣", "聂小倩"};
// The status word's value indexes these six names, and ShowsOwnRecords takes their count as the
// range a valid status must lie in.
const std::vector<std::string> kStatusNames = {"健康", "中毒", "频死", "麻痹", "昏迷", "束缚"};
const char* const kEquipmentNames[kEquipmentSlots] = {"饰品", "左手剑", "右手剑", "衣服", "靴子"};

struct FieldPlace {
    int word;
    const char* label; // empty: the lower box of the field above
    int column;
    int row;
};
// The words are not placed in order. In the first column, word 6 is the unlabelled box under 经验.
// In the second column, 13 and 11 are 体力 and the box beneath it, and 14 and 12 are 法力 and the box
// beneath it.
const FieldPlace kFields[] = {
    {0, "等级", 0, 0},   {1, "力量", 0, 1},   {2, "体质", 0, 2},    {3, "速度", 0, 3},
    {4, "运气", 0, 4},   {5, "经验", 0, 5},   {6, "", 0, 6},        {7, "银两", 0, 7},
    {8, "攻击力", 1, 0}, {9, "防御力", 1, 1}, {10, "反应力", 1, 2}, {13, "体力", 1, 3},
    {11, "", 1, 4},      {14, "法力", 1, 5},  {12, "", 1, 6},       {15, "状态", 1, 7},
};

const char* const kCheatCaptions[] = {"锁定体力＝S＋F1", "锁定法力＝S＋F2", "回复健康＝S＋F3",
                                      "锁定体力＝S＋F4", "练级＝S＋F5",     "不遇敌＝S＋F6",
                                      "城中遇敌＝S＋F7"};

// Tab 0 holds the record and equipment boxes and tab 1 the inventory and cheats; tabs 2 and 3 hold
// the walkthrough and help texts.
ui::WindowSpec Swd1WindowSpec() {
    using ui::ControlKind;
    ui::WindowSpec spec;
    spec.caption = std::string("轩辕剑壹修改器 Kelvane ") + kVersion;
    spec.width = 560;
    spec.height = 430;
    spec.tabs = {"人物●装备", "物品●战斗", "简易攻略", "修改说明"};
    spec.tabArea = {5, 5, 550, 390};
    auto& c = spec.controls;
    c.push_back({kStatusLabel, ControlKind::Label, "DOSBOX没有运行，先运行DOSBOX", {10, 403, 540, 20}});

    c.push_back({kCharacterGroup, ControlKind::GroupBox, "人物属性●装备修改", {15, 35, 530, 350}, 0});
    c.push_back({kCharacterLabel, ControlKind::Label, "人物", {30, 62, 40, 20}, 0});
    c.push_back({kCharacterList, ControlKind::DropDown, "", {75, 58, 110, 24}, 0});
    for (const FieldPlace& field : kFields) {
        // Column 1 starts 165 pixels right of column 0, at x 195, and rows are 30 pixels apart
        // from y 95, so row 7 lands at y 305.
        const int x = 30 + field.column * 165;
        const int y = 95 + field.row * 30;
        if (*field.label != '\0')
            c.push_back(
                {kFirstFieldLabel + field.word, ControlKind::Label, field.label, {x, y + 3, 55, 20}, 0});
        // The 状态 box is narrowed to 40 so that the status drop-down at x 300 fits beside it: 195 +
        // 60 + 40 = 295.
        const int width = field.word == kStatusWord ? 40 : 90;
        c.push_back({kFirstField + field.word, ControlKind::Edit, "", {x + 60, y, width, 22}, 0});
    }
    c.push_back({kStatusList, ControlKind::DropDown, "", {300, 305, 80, 24}, 0});
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        const int y = 60 + slot * 52;
        c.push_back(
            {kFirstEquipmentLabel + slot, ControlKind::Label, kEquipmentNames[slot], {395, y, 135, 20}, 0});
        c.push_back({kFirstEquipmentList + slot, ControlKind::DropDown, "", {395, y + 20, 135, 24}, 0});
    }
    c.push_back({kBaseLabel, ControlKind::Label, "游戏基址", {395, 340, 60, 20}, 0});
    c.push_back({kBaseOverride, ControlKind::Edit, "", {455, 337, 75, 22}, 0});

    c.push_back({kInventoryGroup, ControlKind::GroupBox, "技能添加", {15, 35, 360, 350}, 1});
    c.push_back({kReadInventory, ControlKind::Button, "读取物品", {25, 55, 110, 26}, 1});
    c.push_back({kCurrentItems, ControlKind::ListView, "", {25, 88, 160, 285}, 1});
    c.push_back({kCatalogueLabel, ControlKind::Label, "添加物品", {200, 60, 100, 20}, 1});
    c.push_back({kCatalogue, ControlKind::ListView, "", {200, 88, 165, 250}, 1});
    c.push_back({kSearchText, ControlKind::Edit, "技能名称", {200, 347, 100, 24}, 1});
    c.push_back({kSearchButton, ControlKind::Button, "搜索", {305, 347, 60, 24}, 1});
    c.push_back({kCheatGroup, ControlKind::GroupBox, "战斗其它", {385, 35, 160, 350}, 1});
    for (int cheat = 0; cheat < 7; ++cheat)
        c.push_back({kFirstCheat + cheat,
                     ControlKind::CheckBox,
                     kCheatCaptions[cheat],
                     {395, 58 + cheat * 35, 145, 24},
                     1});
    c.push_back({kKeySettings, ControlKind::Button, "热键设置", {395, 305, 145, 28}, 1});
    c.push_back({kRestoreOption, ControlKind::CheckBox, "游戏重开后恢复修改", {395, 345, 145, 24}, 1});

    c.push_back(ui::ReadOnlyTextBox(kWalkthrough, {15, 35, 530, 350}, 2));
    c.push_back(ui::ReadOnlyTextBox(kHelp, {15, 35, 530, 350}, 3));
    return spec;
}

} // namespace

// Fills the lists from the built-in item list, wires every control and registers the seven cheats
// with their hotkeys. Open comes last, once every handler is in place.
Swd1Trainer::Swd1Trainer(const ui::Form& owner, TrainerHost& host)
    : DosTrainerWindow(Swd1WindowSpec(), owner, host), items_(ParseCodeList(data::swd1::items())),
      cheats_(form()) {
    ui::Form& f = form();
    const std::vector<std::string> itemNames = CodeListNames(items_);
    f.SetItems(kCharacterList, {kCharacterNames, kCharacterNames + kCharacters});
    f.SetSelection(kCharacterList, 0);
    f.SetItems(kStatusList, kStatusNames);
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        // Here and in ShowEquipment and WriteEquipment, a drop-down index and an item code are
        // treated as the same number.
        f.SetItems(kFirstEquipmentList + slot, itemNames);
        f.OnSelect(kFirstEquipmentList + slot, [this, slot] { WriteEquipment(slot); });
    }
    for (const std::string& name : itemNames)
        f.AddRow(kCatalogue, {name});
    f.SetText(kWalkthrough, std::string(data::swd1::walkthrough()));
    f.SetText(kHelp, std::string(data::swd1::help()));

    // Edits are written at once, word by word; WriteField ignores the changes ShowCharacter makes
    // while it fills the boxes.
    for (int word = 0; word < kRecordWords; ++word)
        f.OnChange(kFirstField + word, [this, word] { WriteField(word); });
    f.OnSelect(kStatusList, [this] { WriteStatus(); });
    f.OnSelect(kCharacterList, [this] { SelectCharacter(); });
    f.OnClick(kReadInventory, [this] {
        ReadInventory();
        PlayPromptSound(form(), PromptSound::On);
    });
    // Switching to the items tab reads the inventory again, so its rows and remembered bytes are
    // fresh.
    f.OnTabChange([this] {
        if (form().CurrentTab() == 1)
            ReadInventory();
    });
    f.OnMouseUp(kCatalogue, [this] { AddSelectedItems(); });
    f.OnMouseUp(kCurrentItems, [this] { RemoveSelectedItems(); });
    f.OnClick(kSearchButton, [this] { Search(); });

    const Hotkey keys[] = {{vk::F(1), kModShift}, {vk::F(2), kModShift}, {vk::F(3), kModShift},
                           {vk::F(4), kModShift}, {vk::F(5), kModShift}, {vk::F(6), kModShift},
                           {vk::F(7), kModShift}};
    // Levelling and no-battles name each other in the fifth place and the others name 0: one
    // brings battles on and the other keeps them away. No-battles runs at 500 rather than 1000.
    cheats_.Add({kCheatHealth, kCheatLockTimer + 1, 1000, keys[0], 0,
                 [this] { LockHealth(kHealthWord, kHealthMaxWord); }});
    cheats_.Add(
        {kCheatMana, kCheatLockTimer + 2, 1000, keys[1], 0, [this] { LockHealth(kManaWord, kManaMaxWord); }});
    cheats_.Add({kCheatStatus, kCheatLockTimer + 3, 1000, keys[2], 0, [this] { RestoreStatus(); }});
    cheats_.Add({kCheatEnemies, kCheatLockTimer + 4, 1000, keys[3], 0, [this] { ClearEnemies(); }});
    cheats_.Add(
        {kCheatLevelling, kCheatLockTimer + 5, 1000, keys[4], kCheatNoBattles, [this] { CallBattle(); }});
    cheats_.Add(
        {kCheatNoBattles, kCheatLockTimer + 6, 500, keys[5], kCheatLevelling, [this] { AvoidBattles(); }});
    // The town cheat has no timer: each press flips the switch the game itself keeps.
    cheats_.Add(kCheatTownBattles, keys[6], [this] { SwitchTownEncounters(); });
    cheats_.OfferKeySettings(kKeySettings, "SWD1");
    cheats_.OfferRestore(kRestoreOption, "SWD1");
    cheats_.ShowKeysInHelp(kHelp);

    Open();
}

// ---- attaching and refreshing ----

void Swd1Trainer::AttachTick() {
    if (!AttachToDosBox(form().Text(kBaseOverride), kStatusLabel))
        return;
    form().SetText(kStatusLabel, "DOSBOX已经运行");
    StartRefresh();
    // GameSigns never answers Unknown here, so every tick either brings cheats back for this game
    // number or checks for the notice.
    const DosGameSigns signs = GameSigns();
    const std::uint32_t game = FollowDosGame(signs);
    if (signs == DosGameSigns::Swd1) {
        cheatsBackFor_ = game;
        cheats_.RestoreCheats(game);
    } else if (form().Checked(kRestoreOption) && cheatsBackFor_ != game) {
        form().SetText(kStatusLabel, "DOSBOX已经运行，但游戏看来不是轩辕剑壹，没有恢复修改");
    }
}

// The trainer takes any game DOSBox runs, but brings kept cheats back only
// into one that shows SWD1's own signs: their ticks write SWD1's records,
// which in another game are someone else's bytes.
DosGameSigns Swd1Trainer::GameSigns() const {
    const DosGameSigns marked = MarkedGame();
    if (marked != DosGameSigns::Other)
        return marked;
    // The records themselves are checked only when neither SWD2 mark shows.
    return ShowsOwnRecords() ? DosGameSigns::Swd1 : DosGameSigns::Other;
}

// The records read as records: each in one of the six states and the first
// with a 体力 maximum, beside an inventory of item codes (an empty slot has
// one too). Memory before a game is loaded holds none of that. Equipment is
// not asked: what an empty equipment slot holds is not known.
bool Swd1Trainer::ShowsOwnRecords() const {
    // One block runs from the inventory's first byte to the end of the third record: 0x1E54F +
    // 0x60 - 0x1E4EF = 0xC0 bytes.
    const Bytes signs = memory().ReadBlock(kInventory, kSignsLength);
    if (signs.empty())
        return false;
    const auto at = [&](std::uint32_t offset) { return static_cast<std::size_t>(offset - kInventory); };
    const auto wordAt = [&](std::uint32_t offset) {
        return static_cast<std::int16_t>(signs[at(offset)] | signs[at(offset) + 1] << 8);
    };
    for (int character = 0; character < kCharacters; ++character) {
        const std::int16_t status = wordAt(WordOffset(character, kStatusWord));
        // A status outside 0 to 5 means these bytes are not SWD1 records.
        if (status < 0 || static_cast<std::size_t>(status) >= kStatusNames.size())
            return false;
    }
    if (wordAt(WordOffset(0, kHealthMaxWord)) <= 0)
        return false;
    for (std::uint32_t slot = 0; slot < static_cast<std::uint32_t>(kInventorySlots); ++slot)
        if (!IsItemCode(signs[at(kInventory + slot)]))
            return false;
    return true;
}

bool Swd1Trainer::IsItemCode(int code) const {
    for (const CodeEntry& item : items_)
        if (item.code == code)
            return true;
    return false;
}

void Swd1Trainer::RefreshTick() {
    const int character = form().Selection(kCharacterList);
    // With no selection, the first character is shown.
    ShowCharacter(character < 0 ? 0 : character);
    const int equipped = form().Selection(kFirstEquipmentList);
    if (equipped <= 0)
        ShowEquipment(shownCharacter_);
    ApplyHotkeyGate();
}

void Swd1Trainer::ApplyHotkeyGate() {
    cheats_.ApplyHotkeyGate(HotkeyGate::GameInFront, true, DosBoxInFront());
}

// The values read are only shown: writing each back unchanged, as the edit
// handlers otherwise would, gains nothing and risks writing over a value the
// game changes at that moment. Each record is read at once, not a word a box.
void Swd1Trainer::ShowCharacter(int character) {
    shownCharacter_ = character;
    // showing_ stays true while the boxes are filled, so the change handlers that ShowIfChanged
    // sets off skip their writes.
    showing_ = true;
    const Bytes record = memory().ReadBlock(WordOffset(character, 0), kRecordSize);
    // For character 0 the record already read serves as the first record too, so the money word
    // comes from one read.
    const Bytes first = character == 0 ? record : memory().ReadBlock(WordOffset(0, 0), kRecordSize);
    for (int word = 0; word < kRecordWords; ++word) {
        const Bytes& from = word == kMoneyWord ? first : record; // money lives in the first record only
        ui::ShowIfChanged(form(), kFirstField + word, std::to_string(WordIn(from, word)));
    }
    showing_ = false;
    // The drop-down follows the number just put into the status box, so both show the same status.
    ui::SelectIfChanged(form(), kStatusList, NumberFromText(form().Text(kFirstField + kStatusWord)));
}

void Swd1Trainer::ShowEquipment(int character) {
    // For 宁采臣, character 1, the slots start at 0x1E5B3 + 5 = 0x1E5B8.
    const Bytes slots = memory().ReadBlock(kEquipment + static_cast<std::uint32_t>(kEquipmentSlots * character),
                                           static_cast<std::uint32_t>(kEquipmentSlots));
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        // A failed read selects 0 in every slot.
        const int code = slots.empty() ? 0 : slots[static_cast<std::size_t>(slot)];
        ui::SelectIfChanged(form(), kFirstEquipmentList + slot, code);
    }
}

// ---- edits ----

void Swd1Trainer::WriteField(int word) {
    if (showing_)
        return;
    // Money is always written to the first record, whoever is shown, just as ShowCharacter reads
    // it.
    const int character = word == kMoneyWord ? 0 : shownCharacter_;
    memory().Write16(WordOffset(character, word), NumberFromText(form().Text(kFirstField + word)));
}

void Swd1Trainer::WriteStatus() {
    // The drop-down index is written as the status word: 频死 at index 2 writes 2.
    memory().Write16(WordOffset(shownCharacter_, kStatusWord), form().Selection(kStatusList));
    PlayPromptSound(form(), PromptSound::On);
}

void Swd1Trainer::WriteEquipment(int slot) {
    const std::uint32_t offset =
        kEquipment + static_cast<std::uint32_t>(kEquipmentSlots * shownCharacter_ + slot);
    memory().WriteU8(offset, form().Selection(kFirstEquipmentList + slot));
    PlayPromptSound(form(), PromptSound::On);
}

// The boxes follow the new character at once, so that an edit made before
// the next refresh lands in the record the player now sees.
void Swd1Trainer::SelectCharacter() {
    // With no selection, character 0 is used.
    const int character = std::max(form().Selection(kCharacterList), 0);
    ShowCharacter(character);
    ShowEquipment(character);
    PlayPromptSound(form(), PromptSound::On);
}

// ---- inventory ----

std::string Swd1Trainer::ItemName(int code) const {
    for (const CodeEntry& item : items_) {
        if (item.code == code)
            return item.name;
    }
    return std::to_string(code);
}

void Swd1Trainer::ReadInventory() {
    // Without DOSBox the shown list stays as it was instead of being cleared.
    if (!memory().open())
        return;
    form().ClearRows(kCurrentItems);
    inventoryRows_.clear();
    for (int slot = 0; slot < kInventorySlots; ++slot) {
        // Each row remembers the slot's absolute address and its one byte, which
        // RemoveSelectedItems compares before writing.
        const Address address = memory().AddressOf(kInventory + static_cast<std::uint32_t>(slot));
        inventoryRows_.push_back(ReadRowIdentity(memory().gate(), address, 1));
        const Bytes& code = inventoryRows_.back().shows;
        // A failed read leaves the identity empty, and the row shows the name for code 0.
        form().AddRow(kCurrentItems, {ItemName(code.empty() ? 0 : code[0])});
    }
}

// The row's slot, shown holding `code` from now on.
void Swd1Trainer::ShowSlot(int slot, int code, const std::string& text) {
    form().SetCell(kCurrentItems, slot, 0, text);
    // The remembered byte follows the display, so a later removal compares against what the
    // trainer itself wrote.
    if (static_cast<std::size_t>(slot) < inventoryRows_.size())
        inventoryRows_[static_cast<std::size_t>(slot)].shows = {static_cast<std::uint8_t>(code)};
}

void Swd1Trainer::AddSelectedItems() {
    const std::vector<int> rows = form().SelectedRows(kCatalogue);
    // More selected items than 48 slots can never all fit, so nothing is added.
    if (rows.size() > static_cast<std::size_t>(kInventorySlots)) {
        form().ShowMessage("游戏最多能拥有48种物品", "注意");
        return;
    }
    std::vector<std::string> added;
    for (int row : rows) {
        // Catalogue rows follow the item list's order, so a row number indexes items_ directly.
        const CodeEntry& item = items_[static_cast<std::size_t>(row)];
        for (int slot = 0; slot < kInventorySlots; ++slot) {
            const std::uint32_t offset = kInventory + static_cast<std::uint32_t>(slot);
            // Each item takes the first empty slot, read slot by slot; when no slot is empty the
            // item is skipped.
            if (memory().ReadU8(offset) != kEmptySlot)
                continue;
            if (memory().WriteU8(offset, item.code)) {
                ShowSlot(slot, item.code, item.name);
                added.push_back(item.name);
            }
            // The loop stops at the first empty slot even when the write failed, so an item is
            // never tried in a second slot.
            break;
        }
    }
    NameAdded(form(), added);
    PlayPromptSound(form(), PromptSound::On);
}

// Only the item each row shows goes: a slot the game has filled otherwise
// since the list was read is left alone, with every other row of the act.
void Swd1Trainer::RemoveSelectedItems() {
    const std::vector<int> rows = form().SelectedRows(kCurrentItems);
    std::vector<RowIdentity> aimed;
    for (int row : rows) {
        const Address slot = memory().AddressOf(kInventory + static_cast<std::uint32_t>(row));
        const auto shown = static_cast<std::size_t>(row);
        // A row's remembered bytes count only when they were read at the slot's address now. A row
        // past those read gets an empty identity, which fails the check.
        aimed.push_back(shown < inventoryRows_.size() ? AimedAt(inventoryRows_[shown], slot)
                                                      : RowIdentity{slot, {}});
    }
    // Without DOSBox nothing can be read or written: no list has changed.
    if (!rows.empty() && memory().open() && !AimStillHolds(memory().gate(), form(), aimed)) {
        // One row that no longer matches cancels the whole act before any write, and the list is
        // read again.
        ReadInventory();
        return;
    }
    std::vector<std::string> deleted;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const int row = rows[at];
        // The name reported as deleted comes from the remembered byte, not a fresh read; a slot
        // that was already empty is cleared without being named.
        const int held = aimed[at].shows.empty() ? kEmptySlot : aimed[at].shows[0];
        if (memory().WriteU8(kInventory + static_cast<std::uint32_t>(row), kEmptySlot)) {
            ShowSlot(row, kEmptySlot, "没有物品");
            if (held != kEmptySlot)
                deleted.push_back(ItemName(held));
        }
    }
    NameDeleted(form(), deleted);
    PlayPromptSound(form(), PromptSound::On);
}

void Swd1Trainer::Search() {
    searchPosition_ = SearchListRows(form(), kCatalogue, form().Text(kSearchText), searchPosition_);
    PlayPromptSound(form(), PromptSound::On);
}

// ---- cheats ----

bool Swd1Trainer::InBattle() const {
    // The battle value 0x23 (35) is one above the 34 that CallBattle sets, so no countdown value
    // reads as battle.
    return memory().ReadU8(kBattleMarker) == kBattleMark;
}

void Swd1Trainer::LockHealth(int currentWord, int maximumWord) {
    // This works only in battle. It writes only when the current value differs from the maximum,
    // so an unchanged value is left alone.
    if (!InBattle())
        return;
    for (int character = 0; character < kCharacters; ++character) {
        const std::int32_t maximum = memory().Read16(WordOffset(character, maximumWord));
        if (memory().Read16(WordOffset(character, currentWord)) != maximum)
            memory().Write16(WordOffset(character, currentWord), maximum);
    }
}

void Swd1Trainer::RestoreStatus() {
    for (int character = 0; character < kCharacters; ++character) {
        // 0 is 健康, the first status name.
        if (memory().Read16(WordOffset(character, kStatusWord)) != 0)
            memory().Write16(WordOffset(character, kStatusWord), 0);
    }
}

void Swd1Trainer::ClearEnemies() {
    for (int enemy = 0; enemy < kEnemies; ++enemy) {
        // The eight enemies' health words lie two bytes apart from 0x20CD4; each one that is not
        // zero is set to 0.
        const std::uint32_t offset = kEnemyHealth + 2 * static_cast<std::uint32_t>(enemy);
        if (memory().Read16(offset) != 0)
            memory().Write16(offset, 0);
    }
}

// Outside battle the marker byte counts down to the next encounter; 34
// brings one at the next step, and the up arrow takes that step.
void Swd1Trainer::CallBattle() {
    if (InBattle())
        return;
    if (memory().ReadU8(kBattleMarker) < 34)
        memory().WriteU8(kBattleMarker, 34);
    // The up arrow is pressed only while DOSBox is in front.
    if (DosBoxInFront())
        PressKey(vk::kUp, 0);
}

void Swd1Trainer::AvoidBattles() {
    if (InBattle())
        return;
    const std::int32_t counter = memory().ReadU8(kBattleMarker);
    // Counts from 1 to 33 are set to 0, while 0 and values from 34 upward are left alone.
    if (counter >= 1 && counter <= 33)
        memory().WriteU8(kBattleMarker, 0);
}

// The game holds this cheat's state: 1 means towns are safe (the normal game).
void Swd1Trainer::SwitchTownEncounters() {
    if (!memory().open())
        return;
    // Reading 1 means the cheat is off now, so the box is checked and 0 is written; any other
    // value unchecks the box and writes 1.
    const bool switchOn = memory().ReadU8(kTownEncounters) == 1;
    form().SetChecked(kCheatTownBattles, switchOn);
    memory().WriteU8(kTownEncounters, switchOn ? 0 : 1);
    cheats_.PlaySound(switchOn);
}

} // namespace kelvane
