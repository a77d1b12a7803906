#pragma once

// The in-memory realization of the form interface, and what tests do with
// it: act as the user would (each action fires the handlers Win32 would fire)
// and read what the user would see.

#include "ui/Form.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::sim {

// Forms alive now, oldest first.
std::vector<ui::Form*> OpenForms();
// The newest live form whose caption holds the fragment, or nullptr.
ui::Form* FindForm(std::string_view captionFragment);
std::string Caption(const ui::Form& form);
const ui::Form* Owner(const ui::Form& form);

// ---- the user ----
// Does nothing on a disabled control, as Win32 does, nor on a hidden one,
// which the user cannot see. What the user types is in the interface script
// (ui::CurrentScript) and reaches the program converted back, as from the
// Win32 builder.
void UserClick(ui::Form& form, int control);
void UserType(ui::Form& form, int control, const std::string& text);
// The keyboard focus leaves the control: the user clicks elsewhere or tabs on.
void UserLeave(ui::Form& form, int control);
void UserSelect(ui::Form& form, int control, int index);
// Replaces the selection of a list view, then releases the mouse in it.
void UserSelectRows(ui::Form& form, int control, const std::vector<int>& rows);
// Clicks a grid's cell, selecting its row and making it the current cell.
void UserClickCell(ui::Form& form, int control, int row, int column);
// Opens the cell's editor (a double click, which first makes the cell
// current), types the text and leaves the editor, which ends the edit; a
// text the same as the cell showed is no edit, and nothing is committed.
// Where the current-cell handler filled the grid again, no editor opens:
// the row clicked may show another thing.
void UserEditCell(ui::Form& form, int control, int row, int column, const std::string& text);
// The same, ending the edit with Enter: a grid whose Enter moves down then
// has the editor open on the cell below.
void UserEditCellAndPressEnter(ui::Form& form, int control, int row, int column, const std::string& text);
void UserMoveSlider(ui::Form& form, int control, int position);
// Presses a key combination into a hotkey box.
void UserPressChord(ui::Form& form, int control, ui::KeyChord chord);
void UserSelectTab(ui::Form& form, int tab);
void UserClose(ui::Form& form);

// ---- what the user saw and heard ----
// The program's texts as the screen shows them in the interface script, GBK
// bytes; the form's own accessors read the program's side.
std::string ShownCaption(const ui::Form& form);
std::string ShownTab(const ui::Form& form, int tab);
std::string ShownText(const ui::Form& form, int control);
std::vector<std::string> ShownItems(const ui::Form& form, int control);
std::string ShownCell(const ui::Form& form, int control, int row, int column);
std::string ShownColumnCaption(const ui::Form& form, int control, int column);
struct Notice {
    ui::FormId form = 0;
    std::string text; // as the program gave them
    std::string title;
    bool okCancel = false; // asked with OK and Cancel
    std::string shownText; // as the message box showed them
    std::string shownTitle;
};
const std::vector<Notice>& Notices();
// What the user answers every OK/Cancel question from now on (OK after Reset).
void AnswerOkCancel(bool ok);
// What the user does while the next message box is open (a hotkey, a click
// on another window): it runs inside the box's own message loop.
void DuringNextNotice(std::function<void()> work);
// The Open and Save dialogs the program showed, in order.
struct FileDialog {
    ui::FormId form = 0;
    bool save = false;
    std::string suggestedName;
};
const std::vector<FileDialog>& FileDialogs();
// What the player answers the next file dialog: a full path typed or picked,
// or nothing for Cancel. Answers are taken in order; a dialog with no answer
// left is cancelled.
void AnswerFileDialog(std::optional<std::string> path);
struct PlayedSound {
    ui::FormId form = 0;
    Bytes wave;
};
const std::vector<PlayedSound>& SoundsPlayed();
struct CellPosition {
    int row = 0;
    int column = 0;
    bool operator==(const CellPosition&) const = default;
};
// The cell of a grid whose editor is open, if any.
std::optional<CellPosition> OpenCellEditor(const ui::Form& form, int control);
struct ControlColours {
    ui::Colour background = 0;
    ui::Colour text = 0;
    bool operator==(const ControlColours&) const = default;
};
// The colours the program gave a control; none while it has the system's.
std::optional<ControlColours> Colours(const ui::Form& form, int control);
// The scroll position a list view was last asked to show.
int ScrolledToRow(const ui::Form& form, int control);
// Whether the program asked to end.
bool QuitRequested();

} // namespace kelvane::sim
