// The player's own hotkeys: the window "热键设置" of each trainer with
// hotkeys, the captions that name the keys, the duplicate refusal, the
// defaults, and the choice kept per game in the profile folder.

#include "Swd3wFixture.h"
#include "Swd4Fixture.h"
#include "Swd5Fixture.h"

#include "input/VirtualKeys.h"
#include "launcher/CodePatch.h"
#include "launcher/HotkeyWindow.h"
#include "launcher/PlayerKeys.h"
#include "trainers/swd4/CheatTable.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

constexpr Hotkey kCtrl1{'1', kModCtrl};

TEST(PlayerKeyCaptions, TheKeyAfterTheEqualsSignFollowsTheChoice) {
    const struct {
        std::string caption;
        Hotkey from;
        Hotkey to;
        std::string after;
    } cases[] = {
        {"叁外生命不减＝F2", {vk::F(2), 0}, kCtrl1, "叁外生命不减＝C＋1"},
        {"叁外生命不减＝F2 ", {vk::F(2), 0}, kCtrl1, "叁外生命不减＝C＋1 "}, // on: the trailing blank stays
        {"锁定体力＝S＋F1", {vk::F(1), kModShift}, {vk::F(5), 0}, "锁定体力＝F5"},
        {"金钱=H", {'H', 0}, {'X', kModAlt}, "金钱=A＋X"},
        {" 练级＝F3", {vk::F(3), 0}, {'L', kModShift | kModCtrl}, " 练级＝C＋S＋L"},
        {"打不还手＝F11", {vk::F(1), 0}, kCtrl1, "打不还手＝F11"}, // names another key
        {"人物判断", {vk::F(1), 0}, kCtrl1, "人物判断"},           // names none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(CaptionNaming(c.caption, c.from, c.to), c.after);
    }
    EXPECT_EQ(CaptionWithoutKey(" 练级＝F3", {vk::F(3), 0}), "练级");
    EXPECT_EQ(CaptionWithoutKey("金钱=H", {'H', 0}), "金钱");
}

TEST(PlayerKeyFile, OnlyWellFormedLinesAreKeys) {
    sim::Reset();
    sim::PutFile(sim::ProfileFileName(PlayerKeysFile("SWD3W")),
                 "410=49,2\r\n411=0,0\r\nx=1,2\r\n412=300,0\r\n");
    const std::map<int, Hotkey> keys = LoadPlayerKeys("SWD3W");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at(410).key, '1');
    EXPECT_EQ(keys.at(410).modifiers, kModCtrl);
}

// A press as a player makes it: the modifiers held around the key.
void PressChord(Hotkey chord) {
    const int modifierKeys[][2] = {{kModCtrl, vk::kControl}, {kModShift, vk::kShift}, {kModAlt, vk::kAlt}};
    for (const auto& [mask, key] : modifierKeys)
        sim::SetKeyDown(key, (chord.modifiers & mask) != 0);
    sim::SetKeyDown(chord.key, true);
    sim::AdvanceClock(30);
    sim::SetKeyDown(chord.key, false);
    for (const auto& [mask, key] : modifierKeys)
        sim::SetKeyDown(key, false);
    sim::AdvanceClock(30);
}

ui::Form& OpenKeyWindow(ui::Form& trainer, int button) {
    sim::UserClick(trainer, button);
    ui::Form* window = sim::FindForm("热键设置");
    EXPECT_NE(window, nullptr);
    return *window;
}

// The row of the hotkey window whose name is given.
int KeyBoxOf(ui::Form& window, const std::string& name) {
    for (int row = 0; row < 40; ++row) {
        if (window.Text(HotkeyWindow::kFirstName + row) == name)
            return HotkeyWindow::kFirstKeyBox + row;
    }
    ADD_FAILURE() << "no row " << name;
    return 0;
}

class Swd3wPlayerKeysTest : public Swd3wFixture {
  protected:
    static constexpr Address kLifePatch = 0x495473;
    int Life() const { return swd3::CheatControl(swd3::kCheatLife); }
};

// The path: Ctrl+1 for "叁外生命不减＝F2"; the caption names it,
// Ctrl+1 in the game switches the patch, F2 does nothing.
TEST_F(Swd3wPlayerKeysTest, AChosenKeyIsRegisteredInsteadOfTheDefault) {
    OpenAttached();
    ui::Form& keys = OpenKeyWindow(form(), swd3::kKeySettings);
    EXPECT_EQ(keys.Text(HotkeyWindow::kFirstDefault), "F2");
    EXPECT_EQ(keys.Chord(HotkeyWindow::kFirstKeyBox), (ui::KeyChord{vk::F(2), 0}));
    const std::string help = form().Text(swd3::kHelp);
    sim::UserPressChord(keys, KeyBoxOf(keys, "叁外生命不减"), {'1', kModCtrl});
    EXPECT_EQ(form().Text(Life()), "叁外生命不减＝C＋1");
    EXPECT_EQ(form().Text(swd3::kHelp),
              help + "\n\n你设置的热键（代替上面所写的默认热键）：\n叁外生命不减＝C＋1（默认F2）");

    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    PressChord({vk::F(2), 0});
    EXPECT_EQ(Peek8(kLifePatch), 0x29) << "F2 is no longer the cheat's";
    PressChord(kCtrl1);
    EXPECT_EQ(Peek8(kLifePatch), 0x01);
    EXPECT_EQ(form().Text(Life()), "叁外生命不减＝C＋1 ");
    PressChord(kCtrl1);
    EXPECT_EQ(Peek8(kLifePatch), 0x29);
    EXPECT_EQ(form().Text(Life()), "叁外生命不减＝C＋1");
}

TEST_F(Swd3wPlayerKeysTest, AKeyAnotherCheatHasIsRefusedNamingIt) {
    OpenAttached();
    ui::Form& keys = OpenKeyWindow(form(), swd3::kKeySettings);
    const int box = KeyBoxOf(keys, "叁外生命不减");
    sim::UserPressChord(keys, box, {vk::F(3), 0});
    ASSERT_EQ(sim::Notices().size(), 1u);
    EXPECT_EQ(sim::Notices().back().title, "注意");
    EXPECT_NE(sim::Notices().back().text.find("叁外灵力不减"), std::string::npos)
        << sim::Notices().back().text;
    EXPECT_EQ(keys.Chord(box), (ui::KeyChord{vk::F(2), 0}));
    EXPECT_EQ(form().Text(Life()), "叁外生命不减＝F2");
    // Ctrl alone, on the way to a combination, is no choice yet.
    sim::UserPressChord(keys, box, {0, kModCtrl});
    EXPECT_EQ(sim::Notices().size(), 1u);
    EXPECT_EQ(form().Text(Life()), "叁外生命不减＝F2");
}

// A player who never opens the window has the built-in keys and no file.
TEST_F(Swd3wPlayerKeysTest, WithoutAChoiceNothingIsWritten) {
    OpenAttached();
    EXPECT_EQ(sim::FileOnDisk(sim::ProfileFileName(PlayerKeysFile("SWD3W"))), std::nullopt);
    EXPECT_EQ(form().Text(Life()), "叁外生命不减＝F2");
}

// Keys swapped between two cheats (by way of a third key, since a key
// another cheat holds is refused) come back swapped in the window opened
// again on the game it left attached, the patch it left on shown as on.
TEST_F(Swd3wPlayerKeysTest, SwappedKeysComeBackInAWindowOpenedAgain) {
    OpenAttached();
    const int spirit = swd3::CheatControl(swd3::kCheatSpirit);
    ui::Form& keys = OpenKeyWindow(form(), swd3::kKeySettings);
    sim::UserPressChord(keys, KeyBoxOf(keys, "叁外生命不减"), {'1', kModCtrl});
    sim::UserPressChord(keys, KeyBoxOf(keys, "叁外灵力不减"), {vk::F(2), 0});
    sim::UserPressChord(keys, KeyBoxOf(keys, "叁外生命不减"), {vk::F(3), 0});
    sim::UserClick(form(), Life());
    ASSERT_EQ(form().Text(Life()), "叁外生命不减＝F3 ");
    ASSERT_EQ(form().Text(spirit), "叁外灵力不减＝F2");

    trainer.reset();
    OpenAttached();
    EXPECT_EQ(form().Text(Life()), "叁外生命不减＝F3 ");
    EXPECT_EQ(form().Text(spirit), "叁外灵力不减＝F2");
    sim::SetForeground(window);
    sim::AdvanceClock(1000);
    PressChord({vk::F(3), 0});
    EXPECT_EQ(Peek8(kLifePatch), 0x29) << "F3 switches the life patch off";
}

// The notice of a patch whose site holds foreign code names the key the
// player chose, as the box does.
TEST_F(Swd3wPlayerKeysTest, TheForeignPatchNoticeNamesThePlayersKey) {
    StartGame();
    Poke8(kLifePatch, 0x77);
    OpenAttached();
    ui::Form& keys = OpenKeyWindow(form(), swd3::kKeySettings);
    sim::UserPressChord(keys, KeyBoxOf(keys, "叁外生命不减"), {'1', kModCtrl});
    sim::UserClick(form(), Life());
    ASSERT_FALSE(sim::Notices().empty());
    EXPECT_EQ(sim::Notices().back().text, ForeignPatchNotice("叁外生命不减＝C＋1"));
    EXPECT_NE(sim::Notices().back().text.find("（C＋1）"), std::string::npos);
}

class Swd4PlayerKeysTest : public Swd4Fixture {};

TEST_F(Swd4PlayerKeysTest, TheEncounterPatchNoticeNamesThePlayersKey) {
    StartGame();
    Poke32(kSwd4PatchSite, 0x12345678);
    OpenAttached();
    ui::Form& keys = OpenKeyWindow(form(), swd4::kKeySettings);
    sim::UserPressChord(keys, KeyBoxOf(keys, "遇敌编号"), {'E', kModAlt});
    sim::UserClick(form(), swd4::CheatControl(swd4::kEncounterPatchBox));
    ASSERT_FALSE(sim::Notices().empty());
    EXPECT_EQ(sim::Notices().back().text, ForeignPatchNotice("遇敌编号＝A＋E"));
}

class Swd5PlayerKeysTest : public Swd5Fixture {};

TEST_F(Swd5PlayerKeysTest, TheForeignPatchNoticeNamesThePlayersKey) {
    StartGame();
    Poke(addresses.moneyPatchByte, {0x77});
    OpenAttached();
    ui::Form& keys = OpenKeyWindow(form(), swd5::kKeySettings);
    sim::UserPressChord(keys, KeyBoxOf(keys, "金钱不减"), {'5', kModShift});
    sim::UserClick(form(), swd5::CheatControl(swd5::kMoneyKept));
    ASSERT_FALSE(sim::Notices().empty());
    EXPECT_EQ(sim::Notices().back().text, ForeignPatchNotice("金钱不减＝S＋5"));
}

// Where the caption tells the state, both captions follow, in SWD5 and
// SWDHC alike, each keeping its own choice.
TEST_F(Swd5PlayerKeysTest, BothStateCaptionsFollowTheChosenKey) {
    for (const bool hc : {false, true}) {
        SCOPED_TRACE(hc ? "SWDHC" : "SWD5");
        trainer.reset();
        SetUp();
        if (hc)
            edition = swd5::SwdhcEdition();
        OpenAttached();
        const int life = swd5::CheatControl(swd5::kLockLife);
        ui::Form& keys = OpenKeyWindow(form(), swd5::kKeySettings);
        sim::UserPressChord(keys, KeyBoxOf(keys, "锁定生命"), {'5', kModShift});
        EXPECT_EQ(form().Text(life), "锁定生命＝S＋5");
        sim::UserClick(form(), life);
        EXPECT_EQ(form().Text(life), "已锁生命＝S＋5");
        sim::UserClick(form(), life);
        EXPECT_EQ(form().Text(life), "锁定生命＝S＋5");
        const std::string file = sim::ProfileFileName(PlayerKeysFile(hc ? "SWDHC" : "SWD5"));
        EXPECT_NE(sim::FileOnDisk(file), std::nullopt);
    }
}

} // namespace
} // namespace kelvane::testing
