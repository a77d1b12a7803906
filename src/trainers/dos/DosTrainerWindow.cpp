#include "trainers/dos/DosTrainerWindow.h"

#include "input/Hotkeys.h"
#include "memory/HexText.h"

namespace kelvane {

DosTrainerWindow::DosTrainerWindow(const ui::WindowSpec& spec, const ui::Form& owner, TrainerHost& host)
    : TrainerWindow(spec, owner, host, CloseBehaviour::ShowLauncher),
      pointer_(static_cast<Address>(HexToInt(kTrainerDosBoxPointer))) {
    KeepOperationsOn(session_.gate());
}

bool DosTrainerWindow::AttachToDosBox(const std::string& baseOverride, int statusLabel) {
    session_.Attach(pointer_, baseOverride);
    if (session_.found())
        return true;
    StopRefresh();
    form().SetText(statusLabel, "DOSBOX没有运行，先运行DOSBOX");
    UnregisterHotkey(0);
    return false;
}

bool DosTrainerWindow::ShowsReleaseMark(const DosReleaseMark& mark) const {
    return session_.open() && HasReleaseMark(session_.ReadText(mark.offset), mark);
}

} // namespace kelvane
