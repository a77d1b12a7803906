#pragma once

// A game of the edition's window class whose release the edition does not
// know. Its data are looked for by their content, read-only (Swd5Layout.h);
// a layout found is shown and written only once the player pressed
// "允许修改", for this game process; an agreed layout is kept for the
// release (LayoutStore.h) and, checked role by role again, opens the next
// start without a search or a question. Controls of roles not confirmed and
// the code patches, whose sites do not move with the data, are out of reach.
// Where nothing trustworthy was found, "导出诊断" saves what support needs.
// "导出版本" shares an agreed layout as a file of the same format, and
// "导入版本" takes one for this release, checked role by role and asked for
// like a found one.

#include "trainers/Diagnostics.h"
#include "trainers/LayoutStore.h"
#include "trainers/swd5/Session.h"
#include "ui/Form.h"

#include <optional>
#include <vector>

namespace kelvane::swd5 {

class UnseenRelease {
  public:
    UnseenRelease(ui::Form& form, Session& session);

    // An attach tick whose release check failed, with the game's window:
    // opens the session on a found or kept layout where one holds (read-only
    // until agreed) and sets the status; closes it otherwise. True while
    // the session is open on one.
    bool Serve(WindowHandle window);
    // The game's window has gone, or a known release runs: everything this
    // unit held out of reach is back.
    void LetGo();
    // Once the parts have refreshed (some enable their own controls): what
    // the layout does not cover stays out of reach.
    void HoldControls();

  private:
    void StartOn(WindowHandle window);
    bool OpenKept();
    void Search();
    bool HeroStillThere() const;
    void Agree();
    void ExportDiagnostics();
    void ExportLayout();
    void ImportLayout();
    // The layout at the delta, where every role named confirms, the
    // characters among them; only those roles.
    std::optional<LayoutCandidate> CheckNamed(const KeptLayout& named) const;
    KeptLayout Agreed() const;
    void ShowStatus();
    std::vector<int> Unreached() const;

    ui::Form& form_;
    Session& session_;
    LayoutStore store_;
    std::uint32_t attachment_ = 0; // of the game the unit last started on
    int ticksWithoutLayout_ = 0;
    WindowHandle window_ = 0;
    ModuleImage exe_{};
    ReleaseKey key_;
    LayoutSearch search_;
    std::optional<LayoutCandidate> layout_;
    bool agreed_ = false;
    bool kept_ = false; // opened from the profile's file
    std::vector<int> held_;
};

} // namespace kelvane::swd5
