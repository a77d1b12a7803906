#include "DosBoxFixture.h"

#include "data/Builtin.h"
#include "input/VirtualKeys.h"
#include "trainers/dos/Swd1Trainer.h"

#include <gtest/gtest.h>

namespace kelvane::testing {
namespace {

using namespace swd1;

constexpr std::uint32_t kRecords = 0x1E54F;
constexpr std::uint32_t kBattleMarker = 0x1BAA7;
constexpr std::uint32_t kTownSwitch = 0x1BA79;
constexpr std::uint32_t kInventory = 0x1E4EF;
constexpr std::uint32_t kEquipment = 0x1E5B3;

std::uint32_t Word(int character, int word) {
    return kRecords + 0x20u * static_cast<std::uint32_t>(character) + 2u * static_cast<std::uint32_t>(word);
}

class Swd1TrainerTest : public DosBoxFixture {
  protected:
    void SetUp() override {
        DosBoxFixture::SetUp();
        owner = ui::CreateForm(ui::WindowSpec{}, nullptr);
    }

    // The trainer, attached to a running DOSBox and refreshed once.
    ui::Form& OpenAttached() {
        StartDosBox();
        FillEmptyInventory();
        trainer = std::make_unique<Swd1Trainer>(*owner, host);
        sim::AdvanceClock(2000);
        return trainer->form();
    }
    void FillEmptyInventory() {
        for (std::uint32_t slot = 0; slot < 48; ++slot)
            PokeGame8(kInventory + slot, 0x7B);
    }
    std::size_t SoundCount() const { return sim::SoundsPlayed().size(); }
    bool LastSoundIsOn() const {
        std::string_view on = data::sounds::on();
        return sim::SoundsPlayed().back().wave == Bytes(on.begin(), on.end());
    }

    FakeHost host;
    std::unique_ptr<ui::Form> owner;
    std::unique_ptr<Swd1Trainer> trainer;
};

TEST_F(Swd1TrainerTest, WaitsForDosBoxAndAttachesWhenItStarts) {
    trainer = std::make_unique<Swd1Trainer>(*owner, host);
    ui::Form& form = trainer->form();
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX没有运行，先运行DOSBOX");
    EXPECT_EQ(form.TimerPeriod(TrainerWindow::kRefreshTimer), 0);

    StartDosBox();
    PokeGame16(Word(0, kLevelWord), 12);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX已经运行");
    EXPECT_EQ(form.TimerPeriod(TrainerWindow::kRefreshTimer), 1000);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kFirstField + kLevelWord), "12");

    sim::EndProcess(dosbox);
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kStatusLabel), "DOSBOX没有运行，先运行DOSBOX");
    EXPECT_EQ(form.TimerPeriod(TrainerWindow::kRefreshTimer), 0);
}

TEST_F(Swd1TrainerTest, ADosBoxWindowOfAnotherClassIsNotAttached) {
    dosbox = sim::StartProcess("dosbox.exe");
    sim::AddWindow({dosbox, 7, "SDL_app", "DOSBox", true});
    trainer = std::make_unique<Swd1Trainer>(*owner, host);
    sim::AdvanceClock(1000);
    EXPECT_EQ(trainer->form().Text(kStatusLabel), "DOSBOX没有运行，先运行DOSBOX");
}

TEST_F(Swd1TrainerTest, RefreshShowsTheSelectedCharacterAndTheSharedMoney) {
    StartDosBox();
    PokeGame16(Word(0, kMoneyWord), 1234);
    PokeGame16(Word(1, kMoneyWord), 999);
    PokeGame16(Word(1, kHealthWord), -5);
    PokeGame16(Word(1, kStatusWord), 3);
    PokeGame8(kEquipment + 5 + 2, 38); // 宁采臣's right-hand sword: 轩辕剑
    trainer = std::make_unique<Swd1Trainer>(*owner, host);
    ui::Form& form = trainer->form();
    sim::AdvanceClock(2000);
    sim::UserSelect(form, kCharacterList, 1);
    EXPECT_EQ(form.Selection(kFirstEquipmentList + 2), 38); // at once, on selection
    sim::AdvanceClock(1000);
    EXPECT_EQ(form.Text(kFirstField + kMoneyWord), "1234");
    EXPECT_EQ(form.Text(kFirstField + kHealthWord), "-5");
    EXPECT_EQ(form.Selection(kStatusList), 3);
    EXPECT_EQ(PeekGame16(Word(0, kMoneyWord)), 1234); // showing writes nothing back
}

TEST_F(Swd1TrainerTest, TypedValuesAreWrittenAtOnceAtTheFieldsWidth) {
    ui::Form& form = OpenAttached();
    sim::UserType(form, kFirstField + kHealthWord, "999");
    EXPECT_EQ(PeekGame16(Word(0, kHealthWord)), 999);
    sim::UserType(form, kFirstField + kLevelWord, "abc");
    EXPECT_EQ(PeekGame16(Word(0, kLevelWord)), 0);
    sim::UserType(form, kFirstField + kLevelWord, "70000");
    EXPECT_EQ(PeekGame16(Word(0, kLevelWord)), 70000 - 65536);

    sim::UserSelect(form, kCharacterList, 1);
    sim::AdvanceClock(1000);
    sim::UserType(form, kFirstField + kMoneyWord, "500");
    EXPECT_EQ(PeekGame16(Word(0, kMoneyWord)), 500);
    EXPECT_EQ(PeekGame16(Word(1, kMoneyWord)), 0);
    sim::UserType(form, kFirstField + kHealthWord, "77");
    EXPECT_EQ(PeekGame16(Word(1, kHealthWord)), 77);
}

TEST_F(Swd1TrainerTest, ListSelectionsWriteTheirPositionAndSoundOn) {
    ui::Form& form = OpenAttached();
    const std::size_t sounds = SoundCount();
    sim::UserSelect(form, kStatusList, 2);
    EXPECT_EQ(PeekGame16(Word(0, kStatusWord)), 2);
    sim::UserSelect(form, kCharacterList, 2);
    sim::UserSelect(form, kFirstEquipmentList + 4, 122);
    EXPECT_EQ(PeekGame8(kEquipment + 10 + 4), 122);
    EXPECT_EQ(SoundCount(), sounds + 3);
    EXPECT_TRUE(LastSoundIsOn());
}

// The Launcher's pointer leads to another memory here, so that following it
// instead of the trainers' own shows another level.
TEST_F(Swd1TrainerTest, TheBaseComesFromTheTrainersPointerOrTheTypedCell) {
    StartDosBox();
    PokeGame16(Word(0, kLevelWord), 7);
    Poke32(kLauncherCell, kEmulatedBase + 0x200);
    PokeGame16(0x200 + Word(0, kLevelWord), 13);
    Poke32(0x401234, kEmulatedBase + 0x100); // a cell of another DOSBox build
    PokeGame16(0x100 + Word(0, kLevelWord), 42);
    trainer = std::make_unique<Swd1Trainer>(*owner, host);
    ui::Form& form = trainer->form();
    const std::pair<const char*, const char*> cases[] = {
        {"", "7"}, {"0x401234", "42"}, {"401234", "42"}, {"", "7"}, // cleared: the pointer again
    };
    for (const auto& [typed, level] : cases) {
        sim::UserType(form, kBaseOverride, typed);
        sim::AdvanceClock(2000);
        EXPECT_EQ(form.Text(kFirstField + kLevelWord), level) << "typed \"" << typed << '"';
    }
}

TEST_F(Swd1TrainerTest, InventoryReadsAddsIntoEmptySlotsAndRemoves) {
    ui::Form& form = OpenAttached();
    for (std::uint32_t slot = 0; slot < 46; ++slot)
        PokeGame8(kInventory + slot, 0); // 嘉果 in all but the last two slots
    sim::UserSelectTab(form, 1);
    ASSERT_EQ(form.RowCount(kCurrentItems), 48);
    EXPECT_EQ(form.Cell(kCurrentItems, 0, 0), "嘉果");
    EXPECT_EQ(form.Cell(kCurrentItems, 47, 0), "没有物品");

    sim::UserSelectRows(form, kCatalogue, {30, 38, 122}); // three items, two free slots
    EXPECT_EQ(PeekGame8(kInventory + 46), 30);
    EXPECT_EQ(PeekGame8(kInventory + 47), 38);
    EXPECT_EQ(form.Cell(kCurrentItems, 46, 0), "桃木剑");
    EXPECT_EQ(form.Cell(kCurrentItems, 47, 0), "轩辕剑");

    sim::UserSelectRows(form, kCurrentItems, {0, 47});
    EXPECT_EQ(PeekGame8(kInventory), 0x7B);
    EXPECT_EQ(PeekGame8(kInventory + 47), 0x7B);
    EXPECT_EQ(form.Cell(kCurrentItems, 47, 0), "没有物品");
    EXPECT_EQ(PeekGame8(kInventory + 46), 30);
}

TEST_F(Swd1TrainerTest, MoreThan48SelectedItemsAreRefusedWithANotice) {
    ui::Form& form = OpenAttached();
    std::vector<int> rows(49);
    for (int row = 0; row < 49; ++row)
        rows[static_cast<std::size_t>(row)] = row;
    sim::UserSelectRows(form, kCatalogue, rows);
    ASSERT_EQ(sim::Notices().size(), 1u);
    EXPECT_EQ(sim::Notices()[0].text, "游戏最多能拥有48种物品");
    EXPECT_EQ(sim::Notices()[0].title, "注意");
    EXPECT_EQ(PeekGame8(kInventory), 0x7B);
}

TEST_F(Swd1TrainerTest, SearchFindsTheNextMatchAndWrapsToTheFirstRow) {
    ui::Form& form = OpenAttached();
    sim::UserType(form, kSearchText, "点水");
    sim::UserClick(form, kSearchButton);
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{128});
    EXPECT_EQ(sim::ScrolledToRow(form, kCatalogue), 128);
    sim::UserClick(form, kSearchButton);
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{0});

    sim::UserType(form, kSearchText, "无名物品1");
    sim::UserClick(form, kSearchButton);
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{18});
    sim::UserClick(form, kSearchButton);
    EXPECT_EQ(form.SelectedRows(kCatalogue), std::vector<int>{27}); // 无名物品10
}

TEST_F(Swd1TrainerTest, HealthLockWorksOnlyInBattleAndStatusAlways) {
    ui::Form& form = OpenAttached();
    for (int character = 0; character < 3; ++character) {
        PokeGame16(Word(character, kHealthMaxWord), 300);
        PokeGame16(Word(character, kHealthWord), 10);
        PokeGame16(Word(character, kStatusWord), 4);
    }
    sim::UserClick(form, kCheatHealth);
    sim::UserClick(form, kCheatStatus);
    sim::AdvanceClock(1000);
    EXPECT_EQ(PeekGame16(Word(2, kHealthWord)), 10);
    EXPECT_EQ(PeekGame16(Word(2, kStatusWord)), 0);

    PokeGame8(kBattleMarker, 0x23);
    sim::AdvanceClock(1000);
    EXPECT_EQ(PeekGame16(Word(0, kHealthWord)), 300);
    EXPECT_EQ(PeekGame16(Word(2, kHealthWord)), 300);
}

TEST_F(Swd1TrainerTest, SwitchingTwiceLeavesTheLockStoppedAndSoundsOnOffOnOff) {
    ui::Form& form = OpenAttached();
    const std::size_t sounds = SoundCount();
    std::vector<bool> on;
    for (int click = 0; click < 4; ++click) {
        sim::UserClick(form, kCheatMana);
        on.push_back(LastSoundIsOn());
        EXPECT_EQ(form.Checked(kCheatMana), click % 2 == 0);
    }
    EXPECT_EQ(on, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(SoundCount(), sounds + 4);
    EXPECT_EQ(form.TimerPeriod(kCheatLockTimer + 2), 0);
}

TEST_F(Swd1TrainerTest, LevellingAndAvoidingBattlesExcludeEachOther) {
    ui::Form& form = OpenAttached();
    sim::UserClick(form, kCheatNoBattles);
    EXPECT_EQ(form.TimerPeriod(kCheatLockTimer + 6), 500);
    EXPECT_FALSE(form.Enabled(kCheatLevelling));
    trainer->form().SetEnabled(kCheatLevelling, true); // even a click that gets through is refused
    sim::UserClick(form, kCheatLevelling);
    EXPECT_EQ(form.TimerPeriod(kCheatLockTimer + 5), 0);

    PokeGame8(kBattleMarker, 20);
    sim::AdvanceClock(500);
    EXPECT_EQ(PeekGame8(kBattleMarker), 0);

    sim::UserClick(form, kCheatNoBattles);
    EXPECT_TRUE(form.Enabled(kCheatLevelling));
    sim::UserClick(form, kCheatLevelling);
    sim::AdvanceClock(1000);
    EXPECT_EQ(PeekGame8(kBattleMarker), 34);
    EXPECT_TRUE(sim::SentKeyEvents().empty()); // DOSBox is not in front: no key is pressed

    sim::SetForeground(dosboxWindow);
    sim::AdvanceClock(1000);
    ASSERT_GE(sim::SentKeyEvents().size(), 2u);
    EXPECT_EQ(sim::SentKeyEvents()[0].virtualKey, 0x26);
    EXPECT_EQ(sim::SentKeyEvents()[1].flags, 3u); // up arrow released, extended key
}

TEST_F(Swd1TrainerTest, EnemyLockZeroesEveryEnemysHealth) {
    ui::Form& form = OpenAttached();
    for (std::uint32_t enemy = 0; enemy < 8; ++enemy)
        PokeGame16(0x20CD4 + 2 * enemy, 100 + static_cast<int>(enemy));
    sim::UserClick(form, kCheatEnemies);
    sim::AdvanceClock(1000);
    for (std::uint32_t enemy = 0; enemy < 8; ++enemy)
        EXPECT_EQ(PeekGame16(0x20CD4 + 2 * enemy), 0);
}

TEST_F(Swd1TrainerTest, TownEncountersKeepTheirStateInTheGame) {
    ui::Form& form = OpenAttached();
    PokeGame8(kTownSwitch, 1);
    sim::UserClick(form, kCheatTownBattles);
    EXPECT_TRUE(form.Checked(kCheatTownBattles));
    EXPECT_EQ(PeekGame8(kTownSwitch), 0);
    EXPECT_TRUE(LastSoundIsOn());
    sim::UserClick(form, kCheatTownBattles);
    EXPECT_FALSE(form.Checked(kCheatTownBattles));
    EXPECT_EQ(PeekGame8(kTownSwitch), 1);
    EXPECT_FALSE(LastSoundIsOn());
}

TEST_F(Swd1TrainerTest, HotkeysWorkOnlyWhileDosBoxIsInFront) {
    ui::Form& form = OpenAttached();
    PressKeys({vk::kShift, vk::kF1});
    EXPECT_FALSE(form.Checked(kCheatHealth));

    sim::SetForeground(dosboxWindow);
    sim::AdvanceClock(1000); // the refresh tick registers the keys
    PressKeys({vk::kShift, vk::kF1});
    EXPECT_TRUE(form.Checked(kCheatHealth));
    PressKeys({vk::kF1}); // without Shift: nothing
    EXPECT_TRUE(form.Checked(kCheatHealth));
    PokeGame8(kTownSwitch, 1);
    PressKeys({vk::kShift, vk::F(7)});
    EXPECT_TRUE(form.Checked(kCheatTownBattles));

    sim::SetForeground(0);
    sim::AdvanceClock(1000);
    PressKeys({vk::kShift, vk::kF1});
    EXPECT_TRUE(form.Checked(kCheatHealth));
}

// Windows reuses process ids: a cheat left on after DOSBox exited must not
// write into whatever process gets DOSBox's id next.
TEST_F(Swd1TrainerTest, CheatsLeftOnWriteNothingWhileDosBoxIsGone) {
    ui::Form& form = OpenAttached();
    sim::UserClick(form, kCheatStatus);
    const std::uint32_t oldId = dosbox;
    sim::EndProcess(dosbox);
    sim::AdvanceClock(1000);
    EXPECT_TRUE(form.Checked(kCheatStatus)); // stays on

    const std::uint32_t stranger = sim::StartProcessWithId(oldId, "notepad.exe");
    sim::MapRegion(stranger, kEmulatedBase, kEmulatedSize, sim::Protection::ReadWrite);
    sim::Poke(stranger, kEmulatedBase + Word(0, kStatusWord), {5, 0});
    sim::AdvanceClock(3000);
    EXPECT_EQ(sim::Peek(stranger, kEmulatedBase + Word(0, kStatusWord), 2), (Bytes{5, 0}));
    sim::UserType(form, kFirstField + kLevelWord, "99");
    EXPECT_EQ(sim::Peek(stranger, kEmulatedBase + Word(0, kLevelWord), 2), (Bytes{0, 0}));
}

TEST_F(Swd1TrainerTest, ClosingShowsTheLauncherAndSilencesItsHotkeys) {
    ui::Form& form = OpenAttached();
    sim::SetForeground(dosboxWindow);
    sim::AdvanceClock(1000);
    sim::UserClose(form);
    EXPECT_EQ(host.launcherShown, 1);
    EXPECT_EQ(host.closed, 1);
    EXPECT_FALSE(form.IsVisible());
    PokeGame8(kTownSwitch, 1);
    PressKeys({vk::kShift, vk::F(7)}); // still in the table, but its window is gone
    EXPECT_EQ(PeekGame8(kTownSwitch), 1);
}

} // namespace
} // namespace kelvane::testing
