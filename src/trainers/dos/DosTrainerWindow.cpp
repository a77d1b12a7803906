/*
 * Serves as the base of the DOS trainers. On each tick it attaches to DOSBox and says in the
 * status line when DOSBox is missing. It tells SWD2 from SWD2W by their release marks. It numbers
 * the games seen in each DOSBox, so that the journal is dropped when the game changes.
 */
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

DosGameSigns DosTrainerWindow::MarkedGame() const {
    if (ShowsReleaseMark(kSwd2ReleaseMark))
        return DosGameSigns::Swd2;
    if (ShowsReleaseMark(kSwd2wReleaseMark))
        return DosGameSigns::Swd2w;
    return DosGameSigns::Other;
}

// Another DOSBox process drops the journal by itself (TrainerWindow keeps
// it for one attachment); another game inside the same one is told only by
// what the emulated memory shows.
std::uint32_t DosTrainerWindow::FollowDosGame(DosGameSigns shown) {
    const std::uint32_t attachment = session_.gate().attachment();
    // A new attachment means another DOSBox: the signs start over as Unknown and the game number
    // moves on, without dropping the journal here.
    if (attachment != gameAttachment_) {
        gameAttachment_ = attachment;
        gameSigns_ = DosGameSigns::Unknown;
        ++gameNumber_;
    }
    if (shown == DosGameSigns::Unknown || shown == gameSigns_)
        return gameNumber_;
    // Only a change from one known sign to another drops the journal. For example, Unknown then
    // Swd2 keeps number 1, while Swd2 then Other drops the journal and gives 2.
    if (gameSigns_ != DosGameSigns::Unknown) {
        DropJournal();
        ++gameNumber_;
    }
    gameSigns_ = shown;
    return gameNumber_;
}

} // namespace kelvane
