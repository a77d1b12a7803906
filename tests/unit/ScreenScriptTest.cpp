// The interface script: the program's simplified GBK texts as the screen
// shows them, and what the user types there as the program's texts, both
// on their own and through the in-memory form.

#include "ui/ScreenScript.h"
#include "launcher/ListSearch.h"
#include "system/sim/SimForm.h"
#include "system/sim/SimSystem.h"
#include "ui/Form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kelvane {
namespace {

using ui::Script;

struct Conversion {
    const char* from;
    const char* to;
};

// Program texts and how the traditional screen shows them.
const Conversion kShown[] = {
    {"轩辕剑壹", "軒轅劍壹"},
    {"DOSBOX已经运行", "DOSBOX已經運行"},
    {"体力上限 999", "體力上限 999"},
    {"繁體介面", "繁體介面"}, // already traditional
    {"镕", "镕"},             // BIG5 has no form of it: kept rather than blanked
    {"剑\xB0", "劍\xB0"},     // a lead byte cut off at the end
    {"", ""},
};

// What a player types on the traditional screen and what the program reads.
const Conversion kTyped[] = {
    {"軒轅劍壹", "轩辕剑壹"},
    {"轩辕剑壹", "轩辕剑壹"}, // typed in simplified characters all the same
    {"軒辕剑壹", "轩辕剑壹"}, // or mixed
    {"發", "发"},
    {"髮", "髮"}, // 发 stands for 發 on the screen, so 髮 is no form of it
    {"镕", "镕"},
    {"HP 100", "HP 100"},
};

TEST(ScreenScript, TheTraditionalScreenShowsEveryCharacterBig5HoldsInItsTraditionalForm) {
    for (const Conversion& shown : kShown) {
        EXPECT_EQ(ui::ScreenText(shown.from, Script::Traditional), shown.to) << shown.from;
        EXPECT_EQ(ui::ScreenText(shown.from, Script::Simplified), shown.from) << shown.from;
    }
    for (const Conversion& typed : kTyped) {
        EXPECT_EQ(ui::ProgramText(typed.from, Script::Traditional), typed.to) << typed.from;
        EXPECT_EQ(ui::ProgramText(typed.from, Script::Simplified), typed.from) << typed.from;
    }
}

TEST(ScreenScript, TraditionalForTaiwanHongKongAndMacaoAndSimplifiedOtherwise) {
    const struct {
        std::uint16_t languageId;
        Script script;
    } cases[] = {
        {0x0404, Script::Traditional}, // Chinese (Taiwan)
        {0x0C04, Script::Traditional}, // Chinese (Hong Kong)
        {0x1404, Script::Traditional}, // Chinese (Macao)
        {0x0804, Script::Simplified},  // Chinese (PRC)
        {0x1004, Script::Simplified},  // Chinese (Singapore)
        {0x0409, Script::Simplified},  // English (United States)
        {0x0411, Script::Simplified},  // Japanese
    };
    for (const auto& each : cases)
        EXPECT_EQ(ui::ScriptForLanguage(each.languageId), each.script) << std::hex << each.languageId;
}

class ScreenScriptFormTest : public ::testing::Test {
  protected:
    enum { kLabel = 1, kEdit, kList, kGrid };

    void SetUp() override {
        sim::Reset();
        ui::WindowSpec spec{"轩辕剑壹修改器", 300, 200, {"人物属性", "物品"}, {0, 0, 300, 200}, {}};
        spec.controls.push_back({kLabel, ui::ControlKind::Label, "体力", {0, 0, 50, 20}});
        spec.controls.push_back({kEdit, ui::ControlKind::Edit, "", {0, 30, 50, 20}});
        spec.controls.push_back({kList, ui::ControlKind::DropDown, "", {0, 60, 50, 20}});
        ui::ControlSpec grid{kGrid, ui::ControlKind::Grid, "", {0, 90, 200, 100}};
        grid.columns = {"名称", "数量"};
        spec.controls.push_back(grid);
        form = ui::CreateForm(spec, nullptr);
        form->SetItems(kList, {"燕云", "金钱"});
        form->SetSelection(kList, 1);
        form->AddRow(kGrid, {"铁剑", "1"});
    }

    std::unique_ptr<ui::Form> form;
};

TEST_F(ScreenScriptFormTest, EveryTextShowsInTheScriptOfTheMomentWhileTheProgramKeepsItsOwn) {
    ui::SwitchScript(Script::Traditional);
    EXPECT_EQ(sim::ShownCaption(*form), "軒轅劍壹修改器");
    EXPECT_EQ(sim::ShownTab(*form, 0), "人物屬性");
    EXPECT_EQ(sim::ShownText(*form, kLabel), "體力");
    EXPECT_EQ(sim::ShownItems(*form, kList), (std::vector<std::string>{"燕雲", "金錢"}));
    EXPECT_EQ(sim::ShownText(*form, kList), "金錢");
    EXPECT_EQ(sim::ShownColumnCaption(*form, kGrid, 1), "數量");
    EXPECT_EQ(sim::ShownCell(*form, kGrid, 0, 0), "鐵劍");
    form->ShowMessage("金钱不减", "注意");
    ASSERT_EQ(sim::Notices().size(), 1u);
    EXPECT_EQ(sim::Notices()[0].shownText, "金錢不減");
    EXPECT_EQ(sim::Notices()[0].shownTitle, "注意");
    EXPECT_EQ(sim::Notices()[0].text, "金钱不减");

    EXPECT_EQ(form->Text(kLabel), "体力");
    EXPECT_EQ(form->Text(kList), "金钱");
    EXPECT_EQ(form->ColumnCaption(kGrid, 1), "数量");
    EXPECT_EQ(form->Cell(kGrid, 0, 0), "铁剑");

    ui::SwitchScript(Script::Simplified);
    EXPECT_EQ(sim::ShownText(*form, kLabel), "体力");
    EXPECT_EQ(sim::ShownCell(*form, kGrid, 0, 0), "铁剑");
}

TEST_F(ScreenScriptFormTest, WhatTheUserTypesOnTheTraditionalScreenReachesTheProgramInItsOwnText) {
    ui::SwitchScript(Script::Traditional);
    for (const Conversion& typed : kTyped) {
        sim::UserType(*form, kEdit, typed.from);
        EXPECT_EQ(form->Text(kEdit), typed.to) << typed.from;
        sim::UserEditCell(*form, kGrid, 0, 0, typed.from);
        EXPECT_EQ(form->Cell(kGrid, 0, 0), typed.to) << typed.from;
    }
    for (const Conversion& shown : kShown) {
        form->SetText(kLabel, shown.from);
        EXPECT_EQ(sim::ShownText(*form, kLabel), shown.to) << shown.from;
        EXPECT_EQ(form->Text(kLabel), shown.from);
    }
}

// Names kept in either script are found by a text typed in either: the
// traditional screen hands the program "铁" for "鐵" typed, and the game
// may keep "鐵劍" itself.
TEST_F(ScreenScriptFormTest, SearchesCompareNamesInOneScript) {
    form->ClearRows(kGrid);
    for (const char* name : {"草药", "鐵劍·", "头髮", "發財"})
        form->AddRow(kGrid, {name, "1"});
    const struct {
        const char* typed;
        int found;
    } cases[] = {{"铁", 1}, {"鐵", 1}, {"铁剑·", 1}, {"发", 2}, {"髮", 2}, {"发财", 3}, {"铜", 0}};
    for (const auto& each : cases)
        EXPECT_EQ(SearchListRows(*form, kGrid, each.typed, 0), each.found) << each.typed;
    EXPECT_EQ(SearchListRows(*form, kGrid, "发", 2), 3) << "the next one holding it";
    EXPECT_EQ(ui::SearchText("鐵劍·头髮"), "铁剑·头发");
}

// A cell whose editor the player leaves as it showed the cell is no edit: in
// the traditional script 发 shows as 發, which would come back as 發 and
// replace a 髮 the player never touched.
TEST_F(ScreenScriptFormTest, ACellLeftAsShownIsNotCommitted) {
    int edits = 0;
    form->OnCellEdit(kGrid, [&edits](int, int) { ++edits; });
    form->SetCell(kGrid, 0, 0, "发");
    ui::SwitchScript(Script::Traditional);
    sim::UserEditCell(*form, kGrid, 0, 0, sim::ShownCell(*form, kGrid, 0, 0));
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(form->Cell(kGrid, 0, 0), "发");
    sim::UserEditCell(*form, kGrid, 0, 1, "2");
    EXPECT_EQ(edits, 1);
}

} // namespace
} // namespace kelvane
