#include "trainers/swd5/ForgingPages.h"

#include "memory/HexText.h"
#include "trainers/swd5/ForgingTab.h"

#include <algorithm>
#include <charconv>

namespace kelvane::swd5 {

namespace {

const char* const kOutsideMirror = "必须在壶镜中方能使用";
const char* const kNotNumbers = "锻造数值中有不是整数的项，没有写入";
const char* const kRecordChanged = "锻造物品已经变动，没有写入，请重新读取锻造出来的物品";
// The row the function box shows for an empty slot.
constexpr std::int32_t kNoFunctionRow = 500;

// As the float reads: "12" for 12.0, "0.5" for 0.5.
std::string FloatText(float value) {
    char text[32];
    const auto result = std::to_chars(std::begin(text), std::end(text), value);
    return std::string(text, result.ptr);
}

} // namespace

ForgingValuesPage::ForgingValuesPage(ui::Form& form, const Session& session, const SwdhcItemAddresses& at,
                                     std::function<void()> playOnSound)
    : form_(form), session_(session), at_(at), playOnSound_(std::move(playOnSound)) {
    form_.OnClick(kReadForging, [this] { Read(); });
    form_.OnClick(kWriteForging, [this] { Write(); });
    form_.OnClick(kForgingLock, [this] { LockSwitched(); });
    form_.OnClick(kForgingFillAll, [this] { FillAll(); });
    // A tick writes without a word: outside the mirror, or while a box is
    // being typed into, it leaves the forging as it is.
    form_.OnTimer(kForgingLockTimer, [this] { WriteForgingValues(session_.game, at_, Texts()); });
}

std::vector<std::string> ForgingValuesPage::Texts() const {
    std::vector<std::string> texts;
    for (int box = 0; box < kForgingValueCount; ++box)
        texts.push_back(form_.Text(kFirstForgingValue + box));
    return texts;
}

void ForgingValuesPage::Read() {
    if (const std::optional<ForgingValues> values = ReadForgingValues(session_.game, at_)) {
        for (int box = 0; box < kForgingValueCount; ++box)
            form_.SetText(kFirstForgingValue + box, std::to_string((*values)[static_cast<std::size_t>(box)]));
    }
    playOnSound_();
}

void ForgingValuesPage::Write() {
    switch (WriteForgingValues(session_.game, at_, Texts())) {
    case ForgingWrite::Written:
        playOnSound_();
        break;
    case ForgingWrite::NotInMirror:
        form_.ShowMessage(kOutsideMirror, "注意");
        break;
    case ForgingWrite::NotNumbers:
        form_.ShowMessage(kNotNumbers, "注意");
        break;
    case ForgingWrite::NotWritten:
        break;
    }
}

// The lock takes only boxes that all hold numbers: otherwise it would write
// the forging from boxes the user has not filled.
void ForgingValuesPage::LockSwitched() {
    if (form_.Checked(kForgingLock)) {
        form_.SetChecked(kForgingLock, false);
        form_.SetTimer(kForgingLockTimer, 0);
        return;
    }
    if (!ForgingValuesFromTexts(Texts())) {
        form_.ShowMessage(kNotNumbers, "注意");
        return;
    }
    form_.SetChecked(kForgingLock, true);
    form_.SetTimer(kForgingLockTimer, kForgingLockPeriodMs);
}

void ForgingValuesPage::FillAll() {
    const std::string fill = form_.Text(kForgingFill);
    for (int box = 0; box < kForgingValueCount; ++box)
        form_.SetText(kFirstForgingValue + box, fill);
    playOnSound_();
}

ForgedItemsPage::ForgedItemsPage(ui::Form& form, const Session& session, const SwdhcItemAddresses& at,
                                 std::string_view functions, std::function<void()> playOnSound)
    : form_(form), session_(session), at_(at), playOnSound_(std::move(playOnSound)),
      functions_(ParseCodeList(functions)) {
    std::vector<std::string> rows;
    for (const CodeEntry& function : functions_)
        rows.push_back(function.name);
    for (int k = 0; k < kForgedAttributes; ++k) {
        form_.SetItems(kFirstAttributeFunction + k, rows);
        form_.OnSelect(kFirstAttributeFunction + k, [this, k] { FunctionChosen(k); });
        form_.OnChange(kFirstAttributeValue + k, [this, k] { ValueChanged(k, false); });
        form_.OnChange(kFirstAttributeSecond + k, [this, k] { ValueChanged(k, true); });
    }
    form_.OnClick(kReadForged, [this] {
        playOnSound_();
        List();
    });
    form_.OnMouseUp(kForgedList, [this] {
        const std::vector<int> selected = form_.SelectedRows(kForgedList);
        if (!selected.empty()) {
            Choose(selected.front());
            playOnSound_();
        }
    });
    form_.OnChange(kForgedNameBox, [this] { NameChanged(); });
}

void ForgedItemsPage::TabShown() {
    if (items_.empty() && session_.game.open())
        List();
}

void ForgedItemsPage::List() {
    form_.ClearRows(kForgedList);
    chosen_ = -1;
    items_ = ReadForgedItems(session_.game, at_);
    for (const ForgedItem& item : items_)
        form_.AddRow(kForgedList, {item.name});
    if (!items_.empty()) {
        form_.SelectRow(kForgedList, 0, true);
        ShowRow(0);
    }
}

// A row chosen shows the item it listed, or nothing: when the game has
// forged or dropped an item since the list was read, the place the row
// names may hold another, whose bytes the page would otherwise take for
// the listed item's and write the listed item's name into.
void ForgedItemsPage::Choose(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= items_.size())
        return;
    if (AimStillHolds(session_.game, form_, items_[static_cast<std::size_t>(row)].identity, [this] { List(); }))
        ShowRow(row);
}

void ForgedItemsPage::ShowRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= items_.size())
        return;
    chosen_ = row;
    const ForgedItem& item = items_[static_cast<std::size_t>(row)];
    seen_ = item.identity.back().shows;
    showing_ = true;
    form_.SetText(kForgedAddressBox, IntToHex(static_cast<std::int32_t>(item.record), false));
    form_.SetText(kForgedNameBox, item.name);
    const auto attributes = ReadForgedAttributes(session_.game, item.record);
    for (int k = 0; k < kForgedAttributes; ++k) {
        const ForgedAttribute& attribute = attributes[static_cast<std::size_t>(k)];
        const std::int32_t shownCode = attribute.code == kNoAttribute ? kNoFunctionRow : attribute.code;
        const auto found =
            std::find_if(functions_.begin(), functions_.end(),
                         [shownCode](const CodeEntry& entry) { return entry.code == shownCode; });
        form_.SetSelection(kFirstAttributeFunction + k,
                           found == functions_.end() ? -1 : static_cast<int>(found - functions_.begin()));
        form_.SetText(kFirstAttributeValue + k,
                      attribute.code == kNoAttribute ? "" : FloatText(attribute.first));
        SetSecondEnabled(k, attribute.code);
        form_.SetText(kFirstAttributeSecond + k,
                      TakesTwoValues(attribute.code) ? FloatText(attribute.second) : "");
    }
    showing_ = false;
}

// A place in the vector is no name for an item: when the game forges or
// drops one the others move, and the chosen place may hold another item.
// The choice is then dropped, so the player is told once and the next
// keystroke writes nothing either.
Address ForgedItemsPage::RecordToWrite() {
    if (showing_ || chosen_ < 0 || static_cast<std::size_t>(chosen_) >= items_.size() ||
        !session_.game.open())
        return 0;
    const Address record = items_[static_cast<std::size_t>(chosen_)].record;
    if (ForgedRecordCurrent(session_.game, at_, record, seen_))
        return record;
    chosen_ = -1;
    seen_.clear();
    form_.ShowMessage(kRecordChanged, "注意");
    return 0;
}

// What the page wrote is the record's now: the next edit checks against it.
void ForgedItemsPage::Wrote(Address record) {
    seen_ = ReadForgedRecord(session_.game, record);
    if (chosen_ >= 0 && static_cast<std::size_t>(chosen_) < items_.size())
        ReadAgain(session_.game, items_[static_cast<std::size_t>(chosen_)].identity);
}

void ForgedItemsPage::SetSecondEnabled(int attribute, std::int32_t code) {
    form_.SetEnabled(kFirstAttributeSecond + attribute, TakesTwoValues(code));
}

void ForgedItemsPage::NameChanged() {
    const Address record = RecordToWrite();
    if (record == 0)
        return;
    const std::string name = ForgedName(form_.Text(kForgedNameBox));
    form_.SetCell(kForgedList, chosen_, 0, name);
    items_[static_cast<std::size_t>(chosen_)].name = name;
    WriteForgedName(session_.game, record, name);
    Wrote(record);
}

// "无" empties the slot as the game marks it, with -1.
void ForgedItemsPage::FunctionChosen(int attribute) {
    const Address record = RecordToWrite();
    const int row = form_.Selection(kFirstAttributeFunction + attribute);
    if (record != 0 && row >= 0 && static_cast<std::size_t>(row) < functions_.size()) {
        const std::int32_t code = functions_[static_cast<std::size_t>(row)].code;
        const std::int32_t written = code == kNoFunctionRow ? kNoAttribute : code;
        if (session_.game.WriteInt32(AttributeCodeAt(record, attribute), written))
            SetSecondEnabled(attribute, written);
        Wrote(record);
    }
    playOnSound_();
}

void ForgedItemsPage::ValueChanged(int attribute, bool second) {
    const Address record = RecordToWrite();
    if (record == 0)
        return;
    const int box = (second ? kFirstAttributeSecond : kFirstAttributeValue) + attribute;
    session_.game.WriteFloat(AttributeValueAt(record, attribute, second),
                             AttributeValueFromText(form_.Text(box)));
    Wrote(record);
}

} // namespace kelvane::swd5
