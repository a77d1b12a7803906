/*
 * Builds the "热键设置" window from CheatToggles::KeyRows. Each row has a name label, a default-key
 * label and a hotkey box, with ids offset by the row index from kFirstName, kFirstDefault and
 * kFirstKeyBox. A box change goes to ChooseKey. rows_ is read again after every accepted choice,
 * after restoring defaults and on each Show, and the row index each handler captured is looked up
 * in rows_ by position.
 */
#include "launcher/HotkeyWindow.h"

#include "launcher/PlayerKeys.h"

namespace kelvane {

namespace {

constexpr int kRowHeight = 28;
constexpr int kFirstRowTop = 36;

ui::WindowSpec HotkeyWindowSpec(const std::vector<CheatToggles::KeyRow>& rows) {
    using ui::ControlKind;
    ui::WindowSpec spec;
    spec.caption = "热键设置";
    spec.width = 420;
    // For three rows, rowsBottom is 36 + 84 = 120, the window is 170 high, and the buttons sit at
    // 132.
    const int rowsBottom = kFirstRowTop + kRowHeight * static_cast<int>(rows.size());
    spec.height = rowsBottom + 50;
    auto& c = spec.controls;
    c.push_back({1, ControlKind::Label, "修改", {12, 10, 180, 20}});
    c.push_back({2, ControlKind::Label, "默认热键", {200, 10, 80, 20}});
    c.push_back({3, ControlKind::Label, "热键", {290, 10, 110, 20}});
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const int top = kFirstRowTop + kRowHeight * static_cast<int>(row);
        // Row r gets ids 100 + r, 300 + r and 500 + r; these stay distinct for up to 200 rows.
        const int offset = static_cast<int>(row);
        c.push_back(
            {HotkeyWindow::kFirstName + offset, ControlKind::Label, rows[row].name, {12, top + 3, 180, 20}});
        c.push_back({HotkeyWindow::kFirstDefault + offset,
                     ControlKind::Label,
                     KeyText(rows[row].defaultKey),
                     {200, top + 3, 80, 20}});
        c.push_back({HotkeyWindow::kFirstKeyBox + offset, ControlKind::HotkeyBox, "", {290, top, 110, 22}});
    }
    c.push_back(
        {HotkeyWindow::kRestoreDefaults, ControlKind::Button, "恢复默认", {200, rowsBottom + 12, 90, 26}});
    c.push_back({HotkeyWindow::kCloseButton, ControlKind::Button, "关闭", {310, rowsBottom + 12, 90, 26}});
    return spec;
}

} // namespace

HotkeyWindow::HotkeyWindow(const ui::Form& owner, CheatToggles& cheats)
    : cheats_(cheats), rows_(cheats.KeyRows()), form_(ui::CreateForm(HotkeyWindowSpec(rows_), &owner)) {
    // Handlers are bound once, for the rows there are at construction.
    for (std::size_t row = 0; row < rows_.size(); ++row)
        form_->OnChange(kFirstKeyBox + static_cast<int>(row), [this, row] { KeyPressed(row); });
    form_->OnClick(kRestoreDefaults, [this] {
        cheats_.RestoreDefaultKeys();
        ShowKeys();
    });
    form_->OnClick(kCloseButton, [this] { form_->Hide(); });
    // Closing the frame only hides the window, so form_ stays valid for the next Show.
    form_->OnClose([this] { form_->Hide(); });
}

void HotkeyWindow::Show() {
    ShowKeys();
    form_->Show();
    form_->BringToFront();
}

void HotkeyWindow::ShowKeys() {
    // Read again because RestoreDefaultKeys or ChooseKey may have changed the keys.
    rows_ = cheats_.KeyRows();
    for (std::size_t row = 0; row < rows_.size(); ++row)
        form_->SetChord(kFirstKeyBox + static_cast<int>(row), {rows_[row].key.key, rows_[row].key.modifiers});
}

// A box reports every key on the way to a combination (Ctrl alone, then
// Ctrl+1): only a combination with a key is a choice.
void HotkeyWindow::KeyPressed(std::size_t row) {
    const int box = kFirstKeyBox + static_cast<int>(row);
    const ui::KeyChord chord = form_->Chord(box);
    if (chord.key == 0)
        return;
    const int holder = cheats_.ChooseKey(rows_[row].control, {chord.key, chord.modifiers});
    // A refused key puts the row's current key back into the box; the message names the holder
    // found in rows_, or shows an empty name if no row has that control.
    if (holder != 0) {
        std::string name;
        for (const CheatToggles::KeyRow& other : rows_) {
            if (other.control == holder)
                name = other.name;
        }
        form_->SetChord(box, {rows_[row].key.key, rows_[row].key.modifiers});
        form_->ShowMessage("这个热键已经用于“" + name + "”，请换一个", "注意");
        return;
    }
    // Refreshed so that a later refusal puts back the key just chosen.
    rows_ = cheats_.KeyRows();
}

} // namespace kelvane
