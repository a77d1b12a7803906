#include "system/sim/SimForm.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane {
namespace {

using ui::ControlKind;

// The in-memory form stands in for Win32 in every trainer test, so where the
// two could differ it is held to Win32's behaviour here.
class SimFormTest : public ::testing::Test {
  protected:
    void SetUp() override { sim::Reset(); }
};

TEST_F(SimFormTest, SettingAnEditsTextFiresItsChangeHandlerButSelectingDoesNotFireSelect) {
    ui::WindowSpec spec;
    spec.controls = {{1, ControlKind::Edit}, {2, ControlKind::DropDown}};
    auto form = ui::CreateForm(spec, nullptr);
    int changes = 0, selects = 0;
    form->OnChange(1, [&] { ++changes; });
    form->OnSelect(2, [&] { ++selects; });
    form->SetText(1, "5");
    form->SetItems(2, {"a", "b"});
    form->SetSelection(2, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selects, 0);
    sim::UserSelect(*form, 2, 0);
    EXPECT_EQ(selects, 1);
}

// As EN_KILLFOCUS: only the focus leaving fires it, never a text the
// program sets, and a disabled box never had the focus to lose.
TEST_F(SimFormTest, AnEditsFocusLostFiresWhenTheUserLeavesItOnly) {
    ui::WindowSpec spec;
    spec.controls = {{1, ControlKind::Edit}, {2, ControlKind::Edit}};
    auto form = ui::CreateForm(spec, nullptr);
    std::vector<int> left;
    for (int box : {1, 2})
        form->OnFocusLost(box, [&left, box] { left.push_back(box); });
    form->SetText(1, "5");
    sim::UserType(*form, 1, "6");
    sim::UserLeave(*form, 1);
    form->SetEnabled(2, false);
    sim::UserLeave(*form, 2);
    EXPECT_EQ(left, std::vector<int>{1});
}

TEST_F(SimFormTest, AnOkCancelQuestionIsANoticeAnsweredAsTheTestSays) {
    auto form = ui::CreateForm(ui::WindowSpec{}, nullptr);
    EXPECT_TRUE(form->AskOkCancel("q", "t"));
    sim::AnswerOkCancel(false);
    EXPECT_FALSE(form->AskOkCancel("q", "t"));
    form->ShowMessage("m", "t");
    ASSERT_EQ(sim::Notices().size(), 3u);
    EXPECT_TRUE(sim::Notices()[0].okCancel);
    EXPECT_FALSE(sim::Notices()[2].okCancel);
}

TEST_F(SimFormTest, ConsecutiveRadioButtonsFormOneGroup) {
    ui::WindowSpec spec;
    spec.controls = {
        {1, ControlKind::Radio}, {2, ControlKind::Radio}, {3, ControlKind::Label}, {4, ControlKind::Radio}};
    auto form = ui::CreateForm(spec, nullptr);
    sim::UserClick(*form, 1);
    sim::UserClick(*form, 4);
    sim::UserClick(*form, 2);
    EXPECT_FALSE(form->Checked(1));
    EXPECT_TRUE(form->Checked(2));
    EXPECT_TRUE(form->Checked(4)); // another group
}

// As a Win32 list view's header: captions by column, none beyond the last.
TEST_F(SimFormTest, AGridsColumnCaptionsCanBeChanged) {
    ui::WindowSpec spec;
    ui::ControlSpec grid{1, ControlKind::Grid};
    grid.columns = {"a", "b"};
    spec.controls = {grid};
    auto form = ui::CreateForm(spec, nullptr);
    form->SetColumnCaption(1, 1, "c");
    form->SetColumnCaption(1, 2, "d");
    EXPECT_EQ(form->ColumnCaption(1, 0), "a");
    EXPECT_EQ(form->ColumnCaption(1, 1), "c");
    EXPECT_EQ(form->ColumnCaption(1, 2), "");
}

// The edit handler runs first; then, where Enter moves down, the editor
// opens on the cell below with its row selected.
TEST_F(SimFormTest, EnterEndsACellEditAndOpensTheCellBelowWhereTheGridAsksForIt) {
    ui::WindowSpec spec;
    ui::ControlSpec moving{1, ControlKind::Grid};
    moving.columns = {"a", "b"};
    moving.enterMovesDown = true;
    ui::ControlSpec staying{2, ControlKind::Grid};
    staying.columns = {"a", "b"};
    spec.controls = {moving, staying};
    auto form = ui::CreateForm(spec, nullptr);
    for (int control : {1, 2}) {
        form->AddRow(control, {"1", "x"});
        form->AddRow(control, {"2", "y"});
    }
    std::vector<std::string> edits;
    form->OnCellEdit(1, [&](int row, int column) {
        edits.push_back(form->Cell(1, row, column));
        EXPECT_EQ(sim::OpenCellEditor(*form, 1), std::nullopt);
    });
    sim::UserEditCellAndPressEnter(*form, 1, 0, 1, "z");
    EXPECT_EQ(edits, std::vector<std::string>{"z"});
    EXPECT_EQ(sim::OpenCellEditor(*form, 1), (sim::CellPosition{1, 1}));
    EXPECT_EQ(form->SelectedRows(1), std::vector<int>{1});
    sim::UserEditCell(*form, 1, 1, 1, "w");
    EXPECT_EQ(sim::OpenCellEditor(*form, 1), std::nullopt) << "leaving the editor opens none";

    sim::UserEditCellAndPressEnter(*form, 2, 0, 1, "z");
    EXPECT_EQ(sim::OpenCellEditor(*form, 2), std::nullopt);
}

// A panel the program hides stays hidden through tab changes, and what the
// user cannot see the user cannot work.
TEST_F(SimFormTest, AHiddenControlStaysHiddenAcrossTabsAndTheUserCannotReachIt) {
    ui::WindowSpec spec;
    spec.tabs = {"a", "b"};
    ui::ControlSpec button{1, ControlKind::Button};
    button.tab = 1;
    ui::ControlSpec edit{2, ControlKind::Edit};
    edit.tab = 1;
    ui::ControlSpec list{3, ControlKind::DropDown};
    list.tab = 1;
    spec.controls = {button, edit, list};
    auto form = ui::CreateForm(spec, nullptr);
    form->SetItems(3, {"x", "y"});
    int clicks = 0, changes = 0, selects = 0;
    form->OnClick(1, [&] { ++clicks; });
    form->OnChange(2, [&] { ++changes; });
    form->OnSelect(3, [&] { ++selects; });
    for (int control : {1, 2, 3}) {
        EXPECT_TRUE(form->Visible(control));
        form->SetVisible(control, false);
    }
    sim::UserSelectTab(*form, 1);
    sim::UserSelectTab(*form, 0);
    sim::UserSelectTab(*form, 1);
    for (int control : {1, 2, 3})
        EXPECT_FALSE(form->Visible(control)) << control;
    sim::UserClick(*form, 1);
    sim::UserType(*form, 2, "5");
    sim::UserSelect(*form, 3, 1);
    EXPECT_EQ(clicks + changes + selects, 0);
    EXPECT_EQ(form->Text(2), "");

    for (int control : {1, 2, 3})
        form->SetVisible(control, true);
    sim::UserClick(*form, 1);
    sim::UserType(*form, 2, "5");
    sim::UserSelect(*form, 3, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selects, 1);
}

// As a list view's click and focus: a cell made current by the user is
// reported once, the program's own selection reports nothing, and an
// emptied grid has no current cell. A double click to edit makes its cell
// current first; where that takes the row away, no editor opens.
TEST_F(SimFormTest, AGridReportsEachNewCurrentCellTheUserMakes) {
    ui::WindowSpec spec;
    ui::ControlSpec grid{1, ControlKind::Grid};
    grid.columns = {"a", "b"};
    spec.controls = {grid};
    auto form = ui::CreateForm(spec, nullptr);
    form->AddRow(1, {"1", "x"});
    form->AddRow(1, {"2", "y"});
    std::vector<std::string> events;
    form->OnCurrentCell(1, [&](int row, int column) {
        events.push_back(std::to_string(row) + "," + std::to_string(column));
    });
    form->OnCellEdit(1, [&](int row, int column) {
        events.push_back("edit " + std::to_string(row) + "," + std::to_string(column));
    });

    sim::UserClickCell(*form, 1, 1, 1);
    sim::UserClickCell(*form, 1, 1, 1);
    form->SelectRow(1, 0, true);
    sim::UserEditCell(*form, 1, 1, 1, "z");
    sim::UserClickCell(*form, 1, 1, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"1,1", "edit 1,1", "1,0"}));
    EXPECT_EQ(form->SelectedRows(1), std::vector<int>{1});

    form->ClearRows(1);
    form->AddRow(1, {"1", "x"});
    form->AddRow(1, {"2", "y"});
    events.clear();
    form->OnCurrentCell(1, [&](int, int) {
        events.push_back("emptied");
        form->ClearRows(1);
    });
    sim::UserEditCell(*form, 1, 1, 0, "z");
    EXPECT_EQ(events, std::vector<std::string>{"emptied"});
}

TEST_F(SimFormTest, TimersFireByTheClockAndStopWithTheirForm) {
    auto form = ui::CreateForm(ui::WindowSpec{}, nullptr);
    int ticks = 0;
    form->OnTimer(1, [&] { ++ticks; });
    form->SetTimer(1, 500);
    sim::AdvanceClock(1200);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(form->TimerPeriod(1), 500);
    form->Destroy();
    sim::AdvanceClock(1000);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SimFormTest, WorkPostedToAFormThatIsGoneIsDropped) {
    auto form = ui::CreateForm(ui::WindowSpec{}, nullptr);
    int runs = 0;
    ui::PostToForm(form->id(), [&] { ++runs; });
    sim::RunPostedWork();
    ui::PostToForm(form->id(), [&] { ++runs; });
    form.reset();
    sim::RunPostedWork();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace kelvane
