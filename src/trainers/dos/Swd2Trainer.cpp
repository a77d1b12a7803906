#include "trainers/dos/Swd2Trainer.h"

#include "data/Builtin.h"
#include "input/Hotkeys.h"
#include "input/VirtualKeys.h"
#include "launcher/ActName.h"
#include "launcher/ListSearch.h"
#include "launcher/PromptSound.h"
#include "launcher/Version.h"

namespace kelvane {

using namespace swd2;

const Swd2Edition& Swd2Game() {
    static const Swd2Edition edition{
        "轩辕剑贰",
        0x1369A,
        70,
        0xD0,
        0xFCF6,
        0xFF72,
        0xFFD6,
        0x13097,
        0x13698,
        kSwd2ReleaseMark,
        DosGameSigns::Swd2,
        "DOSBOX版本轩辕剑贰已经运行",
        "游戏可能不是轩辕剑贰，谨慎修改",
        "DOSBOX已经运行，但游戏可能不是轩辕剑贰，谨慎修改",
        {"何  然", "江如红", "杨坤硕", "古月圣"},
        {"头", "身", "左手", "右手", "脚", "脖子", "手套", "指1", "指2", "法宝1", "法宝2"},
        "未知3",
        "未知9",
        data::swd2::items(),
        data::swd2::spells(),
        data::swd2::walkthrough(),
        data::swd2::help(),
        "SWD2",
    };
    return edition;
}

const Swd2Edition& Swd2wGame() {
    static const Swd2Edition edition{
        "轩辕剑贰外传枫之舞",
        0x18485,
        112,
        0u - 0xFD0u,
        0x1528D,
        0x15509,
        0x1565D,
        0x1675A,
        0x18481,
        kSwd2wReleaseMark,
        DosGameSigns::Swd2w,
        "DOSBOX版本轩辕剑贰外传枫之舞已经运行",
        "游戏可能不是轩辕剑贰外传枫之舞，谨慎修改",
        "DOSBOX已经运行，但游戏可能不是轩辕剑贰外传枫之舞，谨慎修改",
        {"辅子彻", "机关人", "桑纹锦", "铸石子"},
        {"护头", "护甲", "武器", "鞋子", "戒指", "护驾1", "护驾2", "法宝1", "法宝2", "未知", "未知"},
        "运气",
        "躲避",
        data::swd2w::items(),
        data::swd2w::spells(),
        data::swd2w::walkthrough(),
        data::swd2w::help(),
        "SWD2W",
    };
    return edition;
}

namespace {

constexpr int kEnemies = 10;

// The status flags, in the order of the status list.
struct StatusFlag {
    const char* name;
    int flag;
};
const StatusFlag kStatusFlags[] = {
    {"健康", 0},      {"束缚", 0x2},    {"麻痹", 0x4},    {"失明", 0x8},    {"冰冻", 0x10},  {"睡眠", 0x20},
    {"混乱", 0x40},   {"封魔", 0x80},   {"中蛊", 0x100},  {"中毒", 0x200},  {"无神", 0x400}, {"石化", 0x800},
    {"重伤", 0x1000}, {"频死", 0x2000}, {"死亡", 0x4000}, {"空白", 0x8000},
};

// The attribute grid: each row a label and one or two fields of the record.
struct AttributeRow {
    const char* label; // nullptr: the edition names the row
    int left;
    int right; // 0: the row has one box
};
const AttributeRow kAttributeRows[] = {
    {"未知1", 10, 38},
    {"攻防", 12, 14},
    {"未知2", 40, 42},
    {nullptr, kByteField, 51},
    {"生命", kLifeField, kLifeMaxField},
    {"等级", kLevelField, 0},
    {"体力", kStaminaField, kStaminaMaxField},
    {"经验", 57, 59},
    {"力量", 61, 63},
    {"未知4", 65, 67},
    {"智慧", 69, 71},
    {"未知5", 73, 75},
    {"敏捷", 77, 79},
    {"未知6", 81, 83},
    {"仙术", 85, 87},
    {"未知7", 89, 91},
    {"反应", 93, 95},
    {"未知8", 97, 99},
    {nullptr, 101, 103},
    {"未知0", 105, 107},
};
constexpr int kRowsPerColumn = 11;

// Every field of the record the window shows: words at the even offsets up
// to the byte at +44, then words at the odd offsets from +45.
std::vector<int> RecordFields() {
    std::vector<int> fields;
    for (int field = kStatusField; field <= kByteField; field += 2)
        fields.push_back(field);
    for (int field = kLifeField; field <= 107; field += 2)
        fields.push_back(field);
    return fields;
}

const char* const kCheatCaptions[] = {"锁定体力＝S＋F1", "锁定法力＝S＋F2", "回复健康＝S＋F3",
                                      "锁定体力＝S＋F4", "练级＝S＋F5",     "不遇敌＝S＋F6"};

const char* RowLabel(const AttributeRow& row, const Swd2Edition& edition) {
    if (row.label != nullptr)
        return row.label;
    return row.left == kByteField ? edition.byteFieldLabel.c_str() : edition.field101Label.c_str();
}

ui::WindowSpec Swd2WindowSpec(const Swd2Edition& edition) {
    using ui::ControlKind;
    ui::WindowSpec spec;
    spec.caption = edition.title + "修改器 Kelvane " + kVersion;
    spec.width = 760;
    spec.height = 520;
    spec.tabs = {"人物●装备", "物品●法术●战斗", "简易攻略", "修改说明"};
    spec.tabArea = {5, 5, 750, 480};
    auto& c = spec.controls;
    c.push_back({kStatusLabel, ControlKind::Label, "DOSBOX没有运行，先运行DOSBOX", {10, 493, 740, 20}});

    c.push_back({kCharacterGroup, ControlKind::GroupBox, "人物属性●装备修改", {15, 35, 730, 440}, 0});
    c.push_back({kCharacterLabel, ControlKind::Label, "人物", {30, 62, 40, 20}, 0});
    c.push_back({kCharacterList, ControlKind::DropDown, "", {75, 58, 150, 24}, 0});
    c.push_back({kStatusListLabel, ControlKind::Label, "状态", {30, 94, 40, 20}, 0});
    c.push_back({kStatusList, ControlKind::DropDown, "", {75, 90, 100, 24}, 0});
    c.push_back({kFirstField + kStatusField, ControlKind::Edit, "", {180, 90, 45, 22}, 0});
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        const int y = 124 + 28 * slot;
        c.push_back({kFirstEquipmentLabel + slot,
                     ControlKind::Label,
                     edition.equipmentLabels[static_cast<std::size_t>(slot)],
                     {30, y + 3, 45, 20},
                     0});
        c.push_back({kFirstEquipmentList + slot, ControlKind::DropDown, "", {75, y, 150, 24}, 0});
        c.push_back(
            {kFirstField + kFirstEquipmentField + 2 * slot, ControlKind::Edit, "", {230, y, 45, 22}, 0});
    }
    int row = 0;
    for (const AttributeRow& attribute : kAttributeRows) {
        const int x = 295 + row / kRowsPerColumn * 225;
        const int y = 58 + row % kRowsPerColumn * 28;
        c.push_back(
            {kFirstRowLabel + row, ControlKind::Label, RowLabel(attribute, edition), {x, y + 3, 50, 20}, 0});
        c.push_back({kFirstField + attribute.left, ControlKind::Edit, "", {x + 52, y, 75, 22}, 0});
        if (attribute.right != 0)
            c.push_back({kFirstField + attribute.right, ControlKind::Edit, "", {x + 132, y, 75, 22}, 0});
        ++row;
    }
    // The right column's last rows hold money, the base box and the button.
    c.push_back({kMoneyLabel, ControlKind::Label, "银两", {520, 313, 50, 20}, 0});
    c.push_back({kMoney, ControlKind::Edit, "", {572, 310, 155, 22}, 0});
    c.push_back({kBaseLabel, ControlKind::Label, "基址", {520, 341, 50, 20}, 0});
    c.push_back({kBaseOverride, ControlKind::Edit, "", {572, 338, 155, 22}, 0});
    c.push_back({kCheckEquipment, ControlKind::Button, "判断装备", {572, 370, 155, 26}, 0});

    c.push_back({kItemsGroup, ControlKind::GroupBox, "技能添加", {15, 35, 545, 440}, 1});
    c.push_back({kKindLabel, ControlKind::Label, "功能", {30, 62, 40, 20}, 1});
    c.push_back({kKindList, ControlKind::DropDown, "", {75, 58, 185, 24}, 1});
    c.push_back({kCurrentList, ControlKind::ListView, "", {30, 90, 230, 320}, 1});
    c.push_back({kCatalogue, ControlKind::ListView, "", {275, 58, 270, 352}, 1});
    c.push_back({kSearchText, ControlKind::Edit, "技能物品名称", {275, 420, 180, 24}, 1});
    c.push_back({kSearchButton, ControlKind::Button, "搜索", {460, 420, 85, 24}, 1});
    c.push_back({kHerbLabel, ControlKind::Label, "药材数量", {30, 423, 60, 20}, 1});
    for (int herb = 0; herb < kHerbs; ++herb)
        c.push_back({kFirstHerb + herb, ControlKind::Edit, "", {92 + 34 * herb, 420, 32, 22}, 1});
    c.push_back({kCheatGroup, ControlKind::GroupBox, "战斗其它", {570, 35, 175, 440}, 1});
    for (int cheat = 0; cheat < 6; ++cheat)
        c.push_back({kFirstCheat + cheat,
                     ControlKind::CheckBox,
                     kCheatCaptions[cheat],
                     {580, 60 + cheat * 40, 160, 24},
                     1});
    c.push_back({kKeySettings, ControlKind::Button, "热键设置", {580, 310, 160, 28}, 1});
    c.push_back({kRestoreOption, ControlKind::CheckBox, "游戏重开后恢复修改", {580, 350, 160, 24}, 1});

    c.push_back(ui::ReadOnlyTextBox(kWalkthrough, {15, 35, 730, 440}, 2));
    c.push_back(ui::ReadOnlyTextBox(kHelp, {15, 35, 730, 440}, 3));
    return spec;
}

// Slots 1 to 50 as two digits.
std::string SlotNumber(int slot) {
    const int number = slot + 1;
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

int RowOfCode(const std::vector<CodeEntry>& table, int code) {
    for (std::size_t row = 0; row < table.size(); ++row) {
        if (table[row].code == code)
            return static_cast<int>(row);
    }
    return -1;
}

} // namespace

Swd2Trainer::Swd2Trainer(const Swd2Edition& edition, const ui::Form& owner, TrainerHost& host)
    : DosTrainerWindow(Swd2WindowSpec(edition), owner, host), edition_(edition),
      items_(ParseCodeList(edition.items)), spells_(ParseCodeList(edition.spells)), cheats_(form()) {
    ui::Form& f = form();
    f.SetItems(kCharacterList, {edition.characters.begin(), edition.characters.end()});
    f.SetSelection(kCharacterList, 0);
    std::vector<std::string> statusNames;
    for (const StatusFlag& status : kStatusFlags)
        statusNames.push_back(status.name);
    f.SetItems(kStatusList, statusNames);
    const std::vector<std::string> itemNames = CodeListNames(items_);
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        f.SetItems(kFirstEquipmentList + slot, itemNames);
        f.OnSelect(kFirstEquipmentList + slot, [this, slot] { SelectEquipment(slot); });
    }
    std::vector<std::string> kinds;
    for (const std::string& character : edition.characters)
        kinds.push_back("法术＝" + character);
    kinds.push_back("物品＝物品");
    f.SetItems(kKindList, kinds);
    f.SetSelection(kKindList, 0);
    for (const CodeEntry& spell : spells_)
        f.AddRow(kCatalogue, {spell.name});
    f.SetText(kWalkthrough, std::string(edition.walkthrough));
    f.SetText(kHelp, std::string(edition.help));

    for (int field : RecordFields())
        f.OnChange(kFirstField + field, [this, field] { WriteField(field); });
    f.OnChange(kMoney, [this] { WriteMoney(); });
    for (int herb = 0; herb < kHerbs; ++herb)
        f.OnChange(kFirstHerb + herb, [this, herb] { WriteHerb(herb); });
    f.OnSelect(kStatusList, [this] { AddStatusFlag(); });
    f.OnSelect(kCharacterList, [this] { SelectCharacter(); });
    f.OnSelect(kKindList, [this] { SelectKind(); });
    f.OnTabChange([this] {
        if (form().CurrentTab() == 1 && form().RowCount(kCurrentList) == 0)
            ReadCurrentList();
    });
    f.OnMouseUp(kCatalogue, [this] { AddSelectedEntries(); });
    f.OnMouseUp(kCurrentList, [this] { RemoveSelectedEntries(); });
    f.OnClick(kSearchButton, [this] { Search(); });

    const auto key = [](int number) { return Hotkey{vk::F(number), kModShift}; };
    cheats_.Add({kCheatLife, kCheatLockTimer + 1, 1000, key(1), 0,
                 [this] { LockToMaximum(kLifeField, kLifeMaxField); }});
    cheats_.Add({kCheatStamina, kCheatLockTimer + 2, 1000, key(2), 0,
                 [this] { LockToMaximum(kStaminaField, kStaminaMaxField); }});
    cheats_.Add({kCheatStatus, kCheatLockTimer + 3, 1000, key(3), 0, [this] { RestoreStatus(); }});
    cheats_.Add({kCheatEnemies, kCheatLockTimer + 4, 1000, key(4), 0, [this] { ClearEnemies(); }});
    cheats_.Add(
        {kCheatLevelling, kCheatLockTimer + 5, 1000, key(5), kCheatNoBattles, [this] { CallBattles(); }});
    cheats_.Add(
        {kCheatNoBattles, kCheatLockTimer + 6, 1000, key(6), kCheatLevelling, [this] { AvoidBattles(); }});
    cheats_.OfferKeySettings(kKeySettings, edition.keysGame);
    cheats_.OfferRestore(kRestoreOption, edition.keysGame);
    cheats_.ShowKeysInHelp(kHelp);

    Open();
}

// ---- attaching and refreshing ----

void Swd2Trainer::AttachTick() {
    if (!AttachToDosBox(form().Text(kBaseOverride), kStatusLabel))
        return;
    FollowBattleState();
    StartRefresh();
    CheckRelease(recordBase_ != 0);
}

// The game keeps the character data elsewhere while a battle runs. The
// acts read the state themselves, as the battle cheats do: within the
// second after a battle begins or ends, the place the last attach tick saw
// is one the game has left.
void Swd2Trainer::FollowBattleState() {
    recordBase_ = InBattle() ? edition_.battleShift : 0;
}

// A mismatch never stops the trainer: the player is told once and may go on,
// with care. During a battle the text may be overwritten, so it proves nothing.
void Swd2Trainer::CheckRelease(bool inBattle) {
    DosGameSigns shown = MarkedGame();
    const bool ours = shown == edition_.signs;
    if (shown == DosGameSigns::Other && inBattle)
        shown = DosGameSigns::Unknown;
    const std::uint32_t game = FollowDosGame(shown);
    if (ours) {
        form().SetText(kStatusLabel, edition_.runningStatus);
        cheats_.RestoreCheats(game);
        return;
    }
    if (inBattle)
        return;
    // The status first, so that it already agrees with the box while the box
    // is open; the flag before the box, for the timers tick on meanwhile.
    form().SetText(kStatusLabel, edition_.mayNotBeStatus);
    if (!warned_) {
        warned_ = true;
        form().ShowMessage(edition_.mayNotBeNotice, "注意");
    }
}

void Swd2Trainer::RefreshTick() {
    const int character = form().Selection(kCharacterList);
    ShowCharacter(character < 0 ? 0 : character);
    const int head = form().Selection(kFirstEquipmentList);
    const int body = form().Selection(kFirstEquipmentList + 1);
    if (head < 0 || body <= 0)
        ShowEquipment(shownCharacter_);
    cheats_.ApplyHotkeyGate(HotkeyGate::GameInFront, true, DosBoxInFront());
}

// ---- the character tab ----

std::uint32_t Swd2Trainer::FieldOffset(int character, int field) const {
    return recordBase_ + edition_.records + static_cast<std::uint32_t>(kRecordSize * character + field);
}

std::uint32_t Swd2Trainer::BattleFieldOffset(int character, int field) const {
    return edition_.battleShift + edition_.records +
           static_cast<std::uint32_t>(kRecordSize * character + field);
}

std::uint32_t Swd2Trainer::MoneyOffset() const {
    return FieldOffset(0, 0) - 2;
}

std::uint32_t Swd2Trainer::HerbOffset(int herb) const {
    return recordBase_ + edition_.herbs + 2 * static_cast<std::uint32_t>(herb);
}

std::int32_t Swd2Trainer::ReadField(int character, int field) const {
    const std::uint32_t offset = FieldOffset(character, field);
    return field == kByteField ? memory().ReadU8(offset) : memory().Read16(offset);
}

// The values read are only shown: writing each back unchanged, as the edit
// handlers otherwise would, gains nothing and risks writing over a value the
// game changes at that moment.
void Swd2Trainer::ShowCharacter(int character) {
    ui::Form& f = form();
    shownCharacter_ = character;
    showing_ = true;
    for (int field : RecordFields())
        ui::ShowIfChanged(f, kFirstField + field, std::to_string(ReadField(character, field)));
    ui::ShowIfChanged(f, kMoney, std::to_string(memory().Read16(MoneyOffset())));
    for (int herb = 0; herb < kHerbs; ++herb)
        ui::ShowIfChanged(f, kFirstHerb + herb, std::to_string(memory().Read16(HerbOffset(herb))));
    showing_ = false;
}

void Swd2Trainer::ShowEquipment(int character) {
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        const std::int32_t code = memory().Read16(FieldOffset(character, kFirstEquipmentField + 2 * slot));
        ui::SelectIfChanged(form(), kFirstEquipmentList + slot, RowOfCode(items_, code));
    }
}

void Swd2Trainer::WriteField(int field) {
    if (showing_)
        return;
    FollowBattleState();
    const std::int32_t value = NumberFromText(form().Text(kFirstField + field));
    const std::uint32_t offset = FieldOffset(shownCharacter_, field);
    if (field == kByteField)
        memory().WriteU8(offset, value);
    else
        memory().Write16(offset, value);
}

void Swd2Trainer::WriteMoney() {
    if (showing_)
        return;
    FollowBattleState();
    memory().Write16(MoneyOffset(), NumberFromText(form().Text(kMoney)));
}

void Swd2Trainer::WriteHerb(int herb) {
    if (showing_)
        return;
    FollowBattleState();
    memory().Write16(HerbOffset(herb), NumberFromText(form().Text(kFirstHerb + herb)));
}

// The slot's code box writes the code as it changes.
void Swd2Trainer::SelectEquipment(int slot) {
    const int row = form().Selection(kFirstEquipmentList + slot);
    if (row >= 0) {
        const int code = items_[static_cast<std::size_t>(row)].code;
        form().SetText(kFirstField + kFirstEquipmentField + 2 * slot, std::to_string(code));
    }
    PlayPromptSound(form(), PromptSound::On);
}

// A flag is added to those the character has. Set as a bit, so that choosing
// a condition the character already suffers leaves the word as it is instead
// of carrying into the next flag. The word is read in the act: the box shows
// the last refresh, and the game cures and inflicts conditions meanwhile.
void Swd2Trainer::AddStatusFlag() {
    const int row = form().Selection(kStatusList);
    if (row >= 0) {
        FollowBattleState();
        const int current = ReadField(shownCharacter_, kStatusField);
        const int flags = (current & 0xFFFF) | kStatusFlags[row].flag;
        form().SetText(kFirstField + kStatusField, std::to_string(static_cast<std::int16_t>(flags)));
    }
    PlayPromptSound(form(), PromptSound::On);
}

// The boxes follow the new character at once, so that an edit made before
// the next refresh lands in the record the player now sees.
void Swd2Trainer::SelectCharacter() {
    const int character = form().Selection(kCharacterList);
    FollowBattleState();
    ShowCharacter(character);
    ShowEquipment(character);
    PlayPromptSound(form(), PromptSound::On);
}

// ---- item and spell lists ----

const std::vector<CodeEntry>& Swd2Trainer::KindTable(int kind) const {
    return kind == kItemsKind ? items_ : spells_;
}

std::uint32_t Swd2Trainer::SlotOffset(int kind, int slot) const {
    if (kind == kItemsKind)
        return recordBase_ + edition_.itemList + 2 * static_cast<std::uint32_t>(slot);
    return FieldOffset(kind, kSpellListField + slot);
}

std::int32_t Swd2Trainer::ReadSlot(int kind, int slot) const {
    return kind == kItemsKind ? memory().Read16(SlotOffset(kind, slot))
                              : memory().ReadU8(SlotOffset(kind, slot));
}

bool Swd2Trainer::WriteSlot(int kind, int slot, int code) const {
    return kind == kItemsKind ? memory().Write16(SlotOffset(kind, slot), code)
                              : memory().WriteU8(SlotOffset(kind, slot), code);
}

// A code as the slot of the kind holds it: a word for items, a byte for spells.
Bytes Swd2Trainer::SlotBytes(int kind, int code) {
    if (kind == kItemsKind)
        return {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8)};
    return {static_cast<std::uint8_t>(code)};
}

std::string Swd2Trainer::SlotText(int kind, int slot, int code) const {
    const std::vector<CodeEntry>& table = KindTable(kind);
    const int row = RowOfCode(table, code);
    return SlotNumber(slot) + "＝" +
           (row < 0 ? std::string("其它") : table[static_cast<std::size_t>(row)].name);
}

void Swd2Trainer::SelectKind() {
    ui::Form& f = form();
    const std::vector<CodeEntry>& table = KindTable(f.Selection(kKindList));
    if (static_cast<std::size_t>(f.RowCount(kCatalogue)) != table.size()) {
        f.ClearRows(kCatalogue);
        for (const CodeEntry& entry : table)
            f.AddRow(kCatalogue, {entry.name});
        searchPosition_ = 0;
    }
    FollowBattleState();
    ReadCurrentList();
    PlayPromptSound(f, PromptSound::On);
}

// Each row remembers the slot's bytes where they were read: the records'
// place (peace or battle) is part of what the row shows.
void Swd2Trainer::ReadCurrentList() {
    if (!memory().open())
        return;
    const int kind = form().Selection(kKindList);
    const std::uint32_t width = kind == kItemsKind ? 2 : 1;
    form().ClearRows(kCurrentList);
    shownSlots_.clear();
    for (int slot = 0; slot < kListSlots; ++slot) {
        shownSlots_.push_back(
            ReadRowIdentity(memory().gate(), memory().AddressOf(SlotOffset(kind, slot)), width));
        const Bytes& code = shownSlots_.back().shows;
        const int failed = kind == kItemsKind ? -1 : 0; // as a failed word or byte read gives
        const int read = code.empty() ? failed : code.size() == 1 ? code[0] : code[0] | code[1] << 8;
        form().AddRow(kCurrentList, {SlotText(kind, slot, read)});
    }
    listKind_ = kind;
}

bool Swd2Trainer::ListShowsWhereTheGameKeepsIt(int kind) const {
    return listKind_ == kind && !shownSlots_.empty() &&
           shownSlots_.front().address == memory().AddressOf(SlotOffset(kind, 0));
}

// The row's slot, shown holding `shows` from now on.
void Swd2Trainer::ShowSlot(int slot, const Bytes& shows, const std::string& text) {
    form().SetCell(kCurrentList, slot, 0, text);
    if (static_cast<std::size_t>(slot) < shownSlots_.size())
        shownSlots_[static_cast<std::size_t>(slot)].shows = shows;
}

void Swd2Trainer::AddSelectedEntries() {
    ui::Form& f = form();
    if (!memory().open())
        return;
    const int kind = f.Selection(kKindList);
    FollowBattleState();
    if (!ListShowsWhereTheGameKeepsIt(kind))
        ReadCurrentList();
    const std::vector<CodeEntry>& table = KindTable(kind);
    std::vector<std::string> added;
    for (int row : f.SelectedRows(kCatalogue)) {
        const CodeEntry& entry = table[static_cast<std::size_t>(row)];
        for (int slot = 0; slot < kListSlots; ++slot) {
            if (ReadSlot(kind, slot) != 0)
                continue;
            if (WriteSlot(kind, slot, entry.code)) {
                ShowSlot(slot, SlotBytes(kind, entry.code), SlotText(kind, slot, entry.code));
                added.push_back(entry.name);
            }
            break;
        }
    }
    NameAdded(f, added);
    PlayPromptSound(f, PromptSound::On);
}

// Only the entry each row shows goes: a slot the game has filled otherwise
// since the list was read, or a list a battle has moved, is left alone with
// every other row of the act, and the list is read again.
void Swd2Trainer::RemoveSelectedEntries() {
    const std::vector<CodeEntry>& table = KindTable(listKind_);
    const std::vector<int> rows = form().SelectedRows(kCurrentList);
    FollowBattleState();
    std::vector<RowIdentity> aimed;
    for (int row : rows) {
        const Address slot = memory().AddressOf(SlotOffset(listKind_, row));
        const auto shown = static_cast<std::size_t>(row);
        aimed.push_back(shown < shownSlots_.size() ? AimedAt(shownSlots_[shown], slot)
                                                   : RowIdentity{slot, {}});
    }
    // Without DOSBox nothing can be read or written: no list has changed.
    if (!rows.empty() && memory().open() && !AimStillHolds(memory().gate(), form(), aimed)) {
        ReadCurrentList();
        return;
    }
    std::vector<std::string> deleted;
    for (int row : rows) {
        const int held = ReadSlot(listKind_, row);
        if (WriteSlot(listKind_, row, 0)) {
            ShowSlot(row, SlotBytes(listKind_, 0), SlotNumber(row) + "＝没有");
            if (held != 0) {
                const int known = RowOfCode(table, held);
                deleted.push_back(known < 0 ? std::string("其它") : table[static_cast<std::size_t>(known)].name);
            }
        }
    }
    NameDeleted(form(), deleted);
    PlayPromptSound(form(), PromptSound::On);
}

void Swd2Trainer::Search() {
    searchPosition_ = SearchListRows(form(), kCatalogue, form().Text(kSearchText), searchPosition_);
    PlayPromptSound(form(), PromptSound::On);
}

// ---- cheats ----

bool Swd2Trainer::InBattle() const {
    return memory().Read16(edition_.stateWord) != edition_.peaceState;
}

// The battle cheats find the records where the battle keeps them, whatever
// the last attach tick saw: in the second after a battle starts, the place
// they were at is no longer theirs to write.
void Swd2Trainer::LockToMaximum(int currentField, int maximumField) {
    if (!InBattle())
        return;
    for (int character = 0; character < kCharacters; ++character) {
        const std::int32_t maximum = memory().Read16(BattleFieldOffset(character, maximumField));
        if (memory().Read16(BattleFieldOffset(character, currentField)) != maximum)
            memory().Write16(BattleFieldOffset(character, currentField), maximum);
    }
}

void Swd2Trainer::RestoreStatus() {
    if (!InBattle())
        return;
    for (int character = 0; character < kCharacters; ++character) {
        if (memory().Read16(BattleFieldOffset(character, kStatusField)) != 0)
            memory().Write16(BattleFieldOffset(character, kStatusField), 0);
    }
}

void Swd2Trainer::ClearEnemies() {
    if (!InBattle())
        return;
    for (int enemy = 0; enemy < kEnemies; ++enemy) {
        const std::uint32_t offset = edition_.enemies + 2 * static_cast<std::uint32_t>(enemy);
        if (memory().Read16(offset) != 0)
            memory().Write16(offset, 0);
    }
}

// The counter runs up to the next encounter: at 1000 one comes at once.
// Outside battle the record base is the base itself.
void Swd2Trainer::CallBattles() {
    if (InBattle())
        return;
    if (memory().Read16(edition_.encounterCounter) < 1000)
        memory().Write16(edition_.encounterCounter, 1000);
}

void Swd2Trainer::AvoidBattles() {
    if (InBattle())
        return;
    if (memory().Read16(edition_.encounterCounter) > 200)
        memory().Write16(edition_.encounterCounter, 1);
}

} // namespace kelvane
