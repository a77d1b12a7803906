#include "trainers/dos/DosTrainerWindow.h"

#include "input/Hotkeys.h"
#include "memory/HexText.h"
#include "memory/WindowLookup.h"
#include "system/System.h"

namespace kelvane {

DosTrainerWindow::DosTrainerWindow(const ui::WindowSpec& spec, const ui::Form& owner, TrainerHost& host)
    : TrainerWindow(spec, owner, host, CloseBehaviour::ShowLauncher),
      pointer_(static_cast<Address>(HexToInt(kTrainerDosBoxPointer))) {}

bool DosTrainerWindow::AttachToDosBox(const std::string& baseOverride, int statusLabel) {
    AttachDosBox(session_, pointer_, baseOverride);
    if (session_.attached)
        return true;
    StopRefresh();
    form().SetText(statusLabel, "DOSBOX没有运行，先运行DOSBOX");
    UnregisterHotkey(0);
    return false;
}

bool DosTrainerWindow::DosBoxInFront() const {
    return session_.attached && WindowProcessId(sys::ForegroundWindow()) == session_.process;
}

bool DosTrainerWindow::ShowsReleaseMark(const DosReleaseMark& mark) const {
    return session_.attached && HasReleaseMark(session_.process, session_.base, mark);
}

} // namespace kelvane
