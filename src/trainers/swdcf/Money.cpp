/*
 * Connects the money box to the game. Choosing the list row reads the game's four-byte money into
 * the box, and leaving the box after the player has typed writes its number back. filling_ is set
 * around the program's own SetText, so the change handler sets typed_ only for the player's edits.
 */
#include "trainers/swdcf/Money.h"

#include "launcher/TableText.h"
#include "trainers/swdcf/SwdcfWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kelvane::swdcf {

namespace {

// A whole number with an optional sign and nothing else around it.
bool IsWholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // Once the sign is removed, a lone "-" leaves nothing and fails. " +12 " passes, while "1.5"
    // and "12a" fail.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

Money::Money(ui::Form& form, const Session& session, const LauncherOptions& options)
    : form_(form), session_(session), options_(options) {
    form_.AddRow(kReadMoneyList, {"点击读取人物和金钱"});
    form_.OnMouseUp(kReadMoneyList, [this] { ReadChosen(); });
    form_.OnChange(kMoneyBox, [this] { typed_ = !filling_; });
    form_.OnFocusLost(kMoneyBox, [this] { Left(); });
}

void Money::ReadChosen() {
    if (form_.SelectedRows(kReadMoneyList).empty())
        return;
    const std::optional<Address> money = session_.addresses.money;
    const Bytes bytes = money ? session_.game.ReadBytes(*money, 4) : Bytes();
    // A missing address or a short read leaves the box as it was, and the sound plays either way.
    if (bytes.size() == 4) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes.data(), 4);
        filling_ = true;
        form_.SetText(kMoneyBox, std::to_string(value));
        filling_ = false;
    }
    options_.Play(form_, PromptSound::On);
}

// Written only once: leaving the box again without typing writes nothing.
void Money::Left() {
    const std::optional<Address> money = session_.addresses.money;
    const std::string text = form_.Text(kMoneyBox);
    if (!typed_ || !money || !IsWholeNumber(text))
        return;
    // typed_ stays set when the write fails, so leaving the box again tries once more.
    if (session_.game.WriteInt32(*money, NumberFromText(text)))
        typed_ = false;
}

} // namespace kelvane::swdcf
