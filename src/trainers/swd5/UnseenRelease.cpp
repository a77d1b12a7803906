/*
 * Runs a game of this edition whose release the edition does not know. The trainer calls Serve on
 * each attach tick. When the attachment changes, it calls StartOn, which first tries the layout
 * kept for the release key and otherwise searches the game image. While no layout exists, the
 * search runs again every kTicksBetweenSearches ticks. The session stays open only while a layout
 * exists and the hero's name still reads back at its name table. Agree, ExportLayout and
 * ImportLayout move layouts between the player, the store and files. HoldControls disables the
 * controls that the layout does not reach and records them in held_, so that LetGo can enable them
 * again.
 */
#include "trainers/swd5/UnseenRelease.h"

#include "launcher/TableText.h"
#include "system/System.h"
#include "text/ChineseText.h"
#include "trainers/swd5/ForgingTab.h"
#include "trainers/swd5/ItemsTab.h"
#include "trainers/swd5/Swd5Layout.h"
#include "trainers/swd5/Swd5Window.h"

#include <algorithm>

namespace kelvane::swd5 {

namespace {

// A game just started may not have built its records yet: while nothing
// was found, its image is searched again this many ticks later, not on
// every tick, since a search reads the whole image.
constexpr int kTicksBetweenSearches = 10;

const char* const kNotice = "注意";
// Far larger than a file of layouts a player shares; a larger one is not read.
constexpr std::size_t kLargestImportedLayouts = 1024 * 1024;

const char* const kNothingFound = "这个版本没有见过，也没有找到可信的数据，没有写入任何东西";

// roles is the count of confirmed roles; for example, 5 gives "…找到了5项数据…".
std::string FoundStatus(int roles) {
    return "这个版本没有见过：找到了" + std::to_string(roles) + "项数据，请核对数值，无误后按\"允许修改\"";
}

// kept chooses the prefix for a layout that was opened from the store rather than found by a
// search.
std::string WritableStatus(bool kept, int roles) {
    return std::string(kept ? "这个版本以前核对过：" : "这个版本没有见过：") + std::to_string(roles) +
           "项数据可以修改，改游戏代码的功能关闭";
}

// The controls that reach a role: out of reach while it is not confirmed.
struct RoleControls {
    // The role's name, as it appears in a RoleFinding.
    const char* role;
    // These are control ids from every tab, and the same id may also appear under other roles.
    std::vector<int> controls;
};

// Turns cheat indices into their control ids; for example, cheat 3 becomes kFirstCheat + 3 = 403.
std::vector<int> Cheats(std::initializer_list<int> cheats) {
    std::vector<int> controls;
    for (int cheat : cheats)
        controls.push_back(CheatControl(cheat));
    return controls;
}

// The game-mode role covers every battle control plus the counter cheats and the spoils button, so
// a game mode that is present but unconfirmed also disables the battle controls. With a walking
// speed, SliderCount is 8 and the minimap takes sliders 0 to 6, while slider 7 goes to field
// walking. Without one, the count is 6 and the minimap takes sliders 0 to 5.
std::vector<RoleControls> ControlsOfRoles(const Edition& edition) {
    std::vector<int> battle = Cheats({kLockLife, kLockStamina, kLockSpirit, kLockSkillPoints, kMomentumHigh,
                                      kPartyActsAtOnce, kEnemiesWait, kEnemyMomentumLow});
    battle.push_back(kPartyMomentumBox);
    battle.push_back(kEnemyMomentumBox);
    std::vector<int> gameMode = battle;
    for (int control : Cheats({kCounterAway, kCounterLevelling}))
        gameMode.push_back(control);
    gameMode.push_back(kTakeSpoils);
    std::vector<int> minimap;
    for (int slider = 0; slider < std::min<int>(SliderCount(edition), kWalkingSpeed); ++slider)
        minimap.push_back(SliderControl(slider));
    std::vector<int> fieldWalk = Cheats({kCounterAway, kCounterLevelling});
    if (SliderCount(edition) > kWalkingSpeed)
        fieldWalk.push_back(SliderControl(kWalkingSpeed));
    std::vector<int> forged = {kReadForged, kForgedList, kForgedNameBox};
    // There are six forged-item attributes, and each has three controls at the same offset from
    // three base ids. Together with the first three, that makes 21 controls.
    for (int attribute = 0; attribute < 6; ++attribute) {
        for (int first : {kFirstAttributeFunction, kFirstAttributeValue, kFirstAttributeSecond})
            forged.push_back(first + attribute);
    }
    return {
        {kPartyRole, {kReadParty}},
        {kInventoryRole, {kReadInventory}},
        {kMoneyRole, {kMoney}},
        {kSpoilsRole, {kTakeSpoils}},
        {kEncounterRole, {CheatControl(kLevelling), kSceneCode}},
        {kGameModeRole, gameMode},
        {kBattleRole, battle},
        {kFieldWalkRole, fieldWalk},
        {kMinimapRole, minimap},
        {kMagicItemsRole, {kMagicButton}},
        {kCreaturePotRole, {kPotButton}},
        {kForgingRole, {kReadForging, kWriteForging, kForgingLock, kForgingFillAll}},
        {kForgedItemsRole, forged},
    };
}

// The code patches: their sites do not move with the data.
std::vector<int> PatchControls(const Edition& edition) {
    // These controls are held on every unseen release, whatever the search confirmed.
    std::vector<int> controls = Cheats({kOneHit, kNoEncounters, kFreeSave, kMoneyKept, kBothSidesOneHit});
    if (edition.mechanisms.actionPatches) {
        for (int control : Cheats({kPartyActsAtOnce, kEnemiesWait}))
            controls.push_back(control);
    }
    return controls;
}

} // namespace

// The click handlers capture this, so the unit must outlive the form's handlers. The store is
// keyed by the edition's learnedGame.
UnseenRelease::UnseenRelease(ui::Form& form, Session& session)
    : form_(form), session_(session), store_(session.edition.learnedGame) {
    form_.OnClick(kAgree, [this] { Agree(); });
    form_.OnClick(kExportDiagnostics, [this] { ExportDiagnostics(); });
    form_.OnClick(kExportLayout, [this] { ExportLayout(); });
    form_.OnClick(kImportLayout, [this] { ImportLayout(); });
}

// These two buttons are enabled again on every tick because LetGo disables them.
bool UnseenRelease::Serve(WindowHandle window) {
    form_.SetEnabled(kExportDiagnostics, true);
    form_.SetEnabled(kImportLayout, true);
    // A changed attachment means another game process, and everything is restarted for it.
    if (session_.game.attachment() != attachment_)
        StartOn(window);
    else if (!layout_ && ++ticksWithoutLayout_ >= kTicksBetweenSearches)
        Search();
    // HeroStillThere is only reached with a layout, since it dereferences layout_.
    if (!layout_ || !HeroStillThere()) {
        session_.game.Verify(false);
        return false;
    }
    session_.game.Verify(true, agreed_);
    // An open session has no known release; its addresses come from the layout instead.
    session_.release.reset();
    session_.addresses = MovedAddresses(session_.edition, *layout_);
    HoldControls();
    return true;
}

// Another game: nothing found for the one before holds for it. A layout
// kept for its release is tried first.
void UnseenRelease::StartOn(WindowHandle window) {
    attachment_ = session_.game.attachment();
    window_ = window;
    layout_.reset();
    agreed_ = false;
    kept_ = false;
    search_ = {};
    // When the module cannot be probed, exe_ stays empty with size 0, and ExportDiagnostics then
    // leaves it out.
    exe_ = session_.game.ProbeModule(session_.game.ProbeExeName()).value_or(ModuleImage{});
    // The key is only a lookup key for the store, and OpenKept checks every kept role again
    // anyway.
    key_ = ReadReleaseKey(session_.game, exe_, session_.edition.versionAt);
    if (!OpenKept())
        Search();
}

// The key only says where to look: every role kept is checked again, and
// one that no longer checks drops the kept layout.
bool UnseenRelease::OpenKept() {
    const std::optional<KeptLayout> kept = store_.Find(key_);
    if (!kept)
        return false;
    const std::optional<LayoutCandidate> checked = CheckNamed(*kept);
    if (!checked) {
        store_.Forget(key_);
        return false;
    }
    layout_ = checked;
    // A kept layout was agreed to before, so it is writable at once without asking the player.
    agreed_ = true;
    kept_ = true;
    ShowStatus();
    return true;
}

// Only what the player agreed to, or what the file names: a role confirmed
// now but not named waits for the next agreement.
std::optional<LayoutCandidate> UnseenRelease::CheckNamed(const KeptLayout& named) const {
    // The check reruns at the stored delta, without searching the image.
    LayoutCandidate checked = CheckLayout(session_.game, session_.edition, named.delta);
    const bool holds = std::all_of(named.roles.begin(), named.roles.end(),
                                   [&checked](const std::string& role) { return checked.Confirms(role); });
    // The characters role is required even when the file does not name it.
    if (!holds || !checked.Confirms(kCharactersRole))
        return std::nullopt;
    // A role that was confirmed now but is not named becomes CheckFailed. Unreached then holds its
    // controls until the player agrees again.
    for (RoleFinding& role : checked.roles) {
        if (role.state == RoleState::Confirmed &&
            std::find(named.roles.begin(), named.roles.end(), role.role) == named.roles.end())
            role = {role.role, RoleState::CheckFailed, "没有核对过"};
    }
    return checked;
}

void UnseenRelease::Search() {
    // Resetting the counter here makes the next retry come a full kTicksBetweenSearches ticks
    // after any search, including the one StartOn runs.
    ticksWithoutLayout_ = 0;
    search_ = SearchLayout(session_.game, session_.edition, exe_);
    // chosen is empty both when nothing was found and when two places were equally likely, as
    // ExportDiagnostics tells apart.
    layout_ = search_.chosen;
    ShowStatus();
}

// As a known release is told on every tick by the hero's name at its place.
bool UnseenRelease::HeroStillThere() const {
    // Reads the text at the layout's name table, converts it from Big5 to simplified GBK, trims
    // the blanks and compares the result with the edition's heroName.
    const Address hero = MovedAddresses(session_.edition, *layout_).nameTableBase;
    const std::string name =
        ConvertChineseText(session_.game.ProbeText(hero), ChineseConversion::Big5ToSimplifiedGbk);
    return TrimBlanks(name) == session_.edition.heroName;
}

// Nothing happens without a layout, when the layout is already agreed, or when the game is not
// open. Remembering the layout lets the next start of this release open it through OpenKept.
void UnseenRelease::Agree() {
    if (!layout_ || agreed_ || !session_.game.open())
        return;
    agreed_ = true;
    session_.game.Verify(true, true);
    store_.Remember(Agreed());
    ShowStatus();
}

// Only the confirmed roles are kept, so CheckNamed later requires exactly these roles to confirm
// again.
KeptLayout UnseenRelease::Agreed() const {
    std::vector<std::string> roles;
    for (const RoleFinding& role : layout_->roles) {
        if (role.state == RoleState::Confirmed)
            roles.push_back(role.role);
    }
    return {key_, layout_->delta, roles};
}

void UnseenRelease::ExportLayout() {
    // Only an agreed layout is shared. The file holds this one layout, in the format that
    // LayoutsText writes.
    if (!layout_ || !agreed_)
        return;
    const std::optional<std::string> path = form_.AskFileToSave(session_.edition.learnedGame + "版本.txt");
    if (!path)
        return;
    if (!sys::ReplaceFileContent(*path, LayoutsText({Agreed()}, session_.edition.learnedGame))) {
        form_.ShowMessage(*path + "没有写成", kNotice);
        return;
    }
    form_.ShowMessage("已导出到" + *path, kNotice);
}

// Another player's layout of the same release: it replaces what was found
// only where every role it names checks here, and is asked for like a
// found one.
void UnseenRelease::ImportLayout() {
    // Needs only a game that was found, not an open session, so a layout can be imported even when
    // the search found nothing.
    if (!session_.game.found())
        return;
    const std::optional<std::string> path = form_.AskFileToOpen(session_.edition.learnedGame + "版本.txt");
    if (!path)
        return;
    // The read is capped at kLargestImportedLayouts. Any state other than Read is treated the same
    // as a file that fails to parse.
    const sys::FileContent file = sys::ReadFileContent(*path, kLargestImportedLayouts);
    const std::optional<std::vector<KeptLayout>> layouts =
        file.state == sys::FileState::Read ? ParseLayouts(file.bytes, session_.edition.learnedGame)
                                           : std::nullopt;
    if (!layouts) {
        form_.ShowMessage(*path + "不是这个游戏的版本文件", kNotice);
        return;
    }
    // If the file holds several layouts, the first one with this release's key is used.
    const auto same = std::find_if(layouts->begin(), layouts->end(),
                                   [this](const KeptLayout& layout) { return layout.key == key_; });
    if (same == layouts->end()) {
        form_.ShowMessage("文件里没有这个版本", kNotice);
        return;
    }
    const std::optional<LayoutCandidate> checked = CheckNamed(*same);
    if (!checked) {
        form_.ShowMessage("文件里的版本和游戏对不上，没有采用", kNotice);
        return;
    }
    layout_ = checked;
    // An imported layout starts unagreed, so it stays read-only until the player presses "允许修改".
    agreed_ = false;
    kept_ = false;
    // The session opens only if the hero's name reads back at the imported layout.
    session_.game.Verify(HeroStillThere(), false);
    session_.addresses = MovedAddresses(session_.edition, *layout_);
    ShowStatus();
    HoldControls();
}

void UnseenRelease::ShowStatus() {
    // Agree is offered only for a layout that is not yet agreed, and export only for an agreed
    // one.
    form_.SetEnabled(kAgree, layout_ && !agreed_);
    form_.SetEnabled(kExportLayout, layout_ && agreed_);
    if (!layout_)
        form_.SetText(kStatusLabel, kNothingFound);
    else if (!agreed_)
        form_.SetText(kStatusLabel, FoundStatus(layout_->Confirmed()));
    else
        form_.SetText(kStatusLabel, WritableStatus(kept_, layout_->Confirmed()));
}

void UnseenRelease::ExportDiagnostics() {
    Diagnosis diagnosis;
    diagnosis.trainer = session_.edition.gameName;
    diagnosis.windowClass = sys::WindowClassName(window_);
    diagnosis.windowTitle = sys::WindowTextAnsi(window_);
    diagnosis.exeName = session_.game.ProbeExeName();
    if (exe_.size != 0)
        diagnosis.exe = exe_;
    diagnosis.key = key_;
    diagnosis.candidates = search_.candidates;
    // kept is tested first because StartOn clears search_ and skips the search when a kept layout
    // opens.
    if (kept_)
        diagnosis.outcome = "按记下的位置打开";
    else if (search_.choice == LayoutChoice::Chosen)
        diagnosis.outcome = agreed_ ? "找到，已允许修改" : "找到，尚未允许修改";
    else if (search_.choice == LayoutChoice::TwoPlaces)
        diagnosis.outcome = "两处一样可信，都不用";
    else
        diagnosis.outcome = "没有找到";
    ExportDiagnosis(form_, session_.edition.gameName + "诊断.txt", diagnosis);
}

// The patch controls are always included. A role's controls are added only when the role appears
// among the layout's findings and is not confirmed; a role the search never reported keeps its
// controls. For example, an unconfirmed battle role adds eight cheats and two boxes.
std::vector<int> UnseenRelease::Unreached() const {
    std::vector<int> controls = PatchControls(session_.edition);
    for (const RoleControls& role : ControlsOfRoles(session_.edition)) {
        const bool present = std::any_of(layout_->roles.begin(), layout_->roles.end(),
                                         [&role](const RoleFinding& r) { return r.role == role.role; });
        if (present && !layout_->Confirms(role.role))
            controls.insert(controls.end(), role.controls.begin(), role.controls.end());
    }
    return controls;
}

// Only disables controls. A control stays held until LetGo, even if its role is later confirmed.
void UnseenRelease::HoldControls() {
    if (!layout_ || !session_.game.open())
        return;
    for (int control : Unreached()) {
        form_.SetEnabled(control, false);
        // Roles share controls, such as the counter cheats, so held_ records each id once.
        if (std::find(held_.begin(), held_.end(), control) == held_.end())
            held_.push_back(control);
    }
}

// Also disables the four unseen-release buttons, since they serve only this unit.
void UnseenRelease::LetGo() {
    for (int control : held_)
        form_.SetEnabled(control, true);
    held_.clear();
    for (int button : {kAgree, kExportDiagnostics, kExportLayout, kImportLayout})
        form_.SetEnabled(button, false);
}

} // namespace kelvane::swd5
