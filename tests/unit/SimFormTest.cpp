#include "system/sim/SimForm.h"
#include "system/sim/SimClock.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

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
