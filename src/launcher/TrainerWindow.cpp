#include "launcher/TrainerWindow.h"

namespace kelvane {

TrainerWindow::TrainerWindow(const ui::WindowSpec& spec, const ui::Form& owner, TrainerHost& host,
                             CloseBehaviour close)
    : form_(ui::CreateForm(spec, &owner)), host_(host), close_(close) {}

TrainerWindow::~TrainerWindow() = default;

void TrainerWindow::Open() {
    form_->OnTimer(kAttachTimer, [this] { AttachTick(); });
    form_->OnTimer(kRefreshTimer, [this] { RefreshTick(); });
    form_->OnClose([this] { Close(); });
    form_->SetTimer(kAttachTimer, kAttachPeriodMs);
    form_->Show();
}

void TrainerWindow::StartRefresh(int periodMs) {
    if (form_->TimerPeriod(kRefreshTimer) == 0)
        form_->SetTimer(kRefreshTimer, periodMs);
}

void TrainerWindow::StopRefresh() {
    if (form_->TimerPeriod(kRefreshTimer) != 0)
        form_->SetTimer(kRefreshTimer, 0);
}

// The window and its timers end here; toggles that were on are simply gone,
// and code already written into the game stays as it is.
void TrainerWindow::Close() {
    if (close_ == CloseBehaviour::ShowLauncher)
        host_.ShowLauncher();
    form_->Destroy();
    host_.TrainerClosed(*this);
}

} // namespace kelvane
