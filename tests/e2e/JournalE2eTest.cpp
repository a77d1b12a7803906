// "撤销" in Kelvane.exe under Wine, against stand-ins of SWD3 and SWD5: a
// typed value and an added item are taken back byte for byte, and a value
// the game has changed since is refused with a notice and left alone.

#include "Swd5EngineE2e.h"
#include "TrainerE2e.h"

#include "launcher/TrainerWindow.h"
#include "memory/RemoteMemory.h"
#include "trainers/swd3/Swd3Window.h"
#include "trainers/swd5/ItemsTab.h"
#include "trainers/swd5/Swd5Window.h"

#include <gtest/gtest.h>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

namespace swd3game {

constexpr Address kRecordA = 0x4AB790; // the first character's
constexpr Address kOwnedItemList = 0x4A9940;
constexpr Address kItemSlotBase = 0x10041330;
constexpr Address kFirstNode = 0x600000;
constexpr Address kLastNode = 0x600100;

// The supported release with 生命 100 and two owned items.
std::string Scenario() {
    return "class SoftstarSwd3\n"
           "title " +
           HexPairs("\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 DVD") + "\n" + "alloc 10030000 20000\n" +
           BytesLine(0x4A7370, HexPairs(std::string("v1.02DVD", 9))) + BytesLine(0x44E8B4, "2B D0") +
           BytesLine(kRecordA + 0x04, "64 00") + BytesLine(kOwnedItemList, WordPairs(kFirstNode)) +
           BytesLine(kFirstNode, WordPairs(kLastNode) + "05 00 03 00 00 00") +
           BytesLine(0x6000E0, WordPairs(0x600200)) + BytesLine(kLastNode, "00 00 00 00 06 00 04 00 00 00");
}

} // namespace swd3game

namespace swd5game {

constexpr Address kHero = 0x6EA600; // the simplified release's first character, named first
constexpr Address kVersion = 0x6BDC48;
constexpr Address kGameMode = 0x6EA4A4;
constexpr Address kSpoilsVector = 0x6F1664;
constexpr Address kSpoilsArea = 0x730DB0;
constexpr std::uint32_t kSpoilsAreaBytes = 8 * 360;
const std::string kHeroBig5("\xB3\xB0\xA9\xD3\xB0\x61", 6); // 陸承軒

// The simplified 1.04a release in a battle, the hero's 生命 100, the
// battle's own spoils list of one entry.
std::string Scenario() {
    return "class Swd5\ntitle " + HexPairs("Swd5") + "\n" + BytesLine(kHero, HexPairs(kHeroBig5 + '\0')) +
           BytesLine(kVersion, HexPairs(std::string("v1.04a") + '\0')) +
           BytesLine(kHero + 0x24, WordPairs(100)) + BytesLine(kGameMode, WordPairs(7)) +
           BytesLine(kSpoilsVector, "00 00 80 00 00 00 80 00 40 00 80 00");
}

} // namespace swd5game

// A trainer with a 生命 box, and the stand-in game it attaches to.
struct Engine {
    const char* name;
    const char* picture; // the start of its pictures' names
    TrainerUnderTest trainer;
    std::string (*scenario)();
    int lifeBox;
    Address life;
    bool lifeIs32Bits;
};

Engine Swd3() {
    return {"Swd3",
            "swd3",
            {"swd3.exe", "SoftstarSwd3", 1002, "轩辕剑叁修改器"},
            swd3game::Scenario,
            swd3::kFirstField + 3,
            swd3game::kRecordA + 0x04,
            false};
}

Engine Swd5() {
    return {"Swd5",
            "swd5",
            {"swd5.exe", "Swd5", 1010, "轩辕剑伍修改器"},
            swd5game::Scenario,
            FieldControl(swd5::Swd5Edition(), 0x24),
            swd5game::kHero + 0x24,
            true};
}

class JournalE2eBase : public TrainerE2e {
  protected:
    // The game started, Kelvane started, the trainer open and attached.
    void Start(const Engine& played) {
        engine = played;
        ASSERT_NO_FATAL_FAILURE(TrainerE2e::Start(engine.trainer, engine.scenario()));
        ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, engine.lifeBox) == L"100"; }))
            << "not attached";
    }
    std::int32_t Life() const {
        return engine.lifeIs32Bits ? ReadInt32(pid(), engine.life) : ReadInt16(pid(), engine.life);
    }
    void SetLifeInGame(std::int32_t life) const {
        engine.lifeIs32Bits ? WriteInt32(pid(), engine.life, life) : WriteInt16(pid(), engine.life, life);
    }
    bool UndoEnabled() const {
        return IsWindowEnabled(GetDlgItem(trainer, TrainerWindow::kUndoButton)) != FALSE;
    }
    // The newest entry of the journal, as its drop-down shows it ("12:00:00 生命 100→999").
    bool NewestEntryNames(const char* name) const {
        return ControlText(trainer, TrainerWindow::kJournalList).find(Wide(name)) != std::wstring::npos;
    }
    // Clicks "撤销" without waiting, takes a picture of the notice it brings,
    // answers it and gives its text.
    std::wstring UndoRefusedWith(const std::string& picture) const {
        PostClick(trainer, TrainerWindow::kUndoButton);
        HWND notice = kelvane->WaitForWindow("注意", kPatienceMs);
        if (notice == nullptr)
            return {};
        const std::wstring text = ControlText(notice, 0xFFFF);
        Screenshot(picture);
        SendMessageW(GetDlgItem(notice, IDOK), BM_CLICK, 0, 0);
        WaitFor([&] { return !IsWindow(notice); });
        return text;
    }
    Bytes Joined(std::initializer_list<Bytes> parts) const {
        Bytes joined;
        for (const Bytes& part : parts)
            joined.insert(joined.end(), part.begin(), part.end());
        return joined;
    }

    Engine engine{};
};

class JournalE2e : public JournalE2eBase, public ::testing::WithParamInterface<Engine> {
  protected:
    void SetUp() override { Start(GetParam()); }
};

TEST_P(JournalE2e, ATypedLifeIsTakenBack) {
    EXPECT_FALSE(UndoEnabled()) << "nothing done yet";
    SetControlText(trainer, engine.lifeBox, "999");
    ASSERT_TRUE(WaitFor([&] { return Life() == 999; }));
    ASSERT_TRUE(WaitFor([&] { return UndoEnabled(); }));
    EXPECT_TRUE(NewestEntryNames("生命 100→999"));
    Screenshot(std::string(engine.picture).append("-undo"));
    Click(trainer, TrainerWindow::kUndoButton);
    EXPECT_TRUE(WaitFor([&] { return Life() == 100; }));
    EXPECT_TRUE(WaitFor([&] { return ControlText(trainer, engine.lifeBox) == L"100"; }));
    EXPECT_TRUE(WaitFor([&] { return !UndoEnabled(); }));
}

TEST_P(JournalE2e, UndoRefusesAndWritesNothingAfterTheGameChangedTheLife) {
    SetControlText(trainer, engine.lifeBox, "999");
    ASSERT_TRUE(WaitFor([&] { return Life() == 999; }));
    ASSERT_TRUE(WaitFor([&] { return UndoEnabled(); }));
    SetLifeInGame(555); // the game takes a blow
    ASSERT_TRUE(WaitFor([&] { return ControlText(trainer, engine.lifeBox) == L"555"; }));
    const Bytes around = ReadBytes(pid(), engine.life - 0x24, 0x100);

    EXPECT_EQ(UndoRefusedWith(std::string(engine.picture).append("-undo-refused")),
              Wide("游戏已经改变了生命 100→999所写的内容，不能撤销"));
    EXPECT_EQ(ReadBytes(pid(), engine.life - 0x24, 0x100), around);
    EXPECT_TRUE(WaitFor([&] { return !UndoEnabled(); })) << "the refused entry is dropped";
}

INSTANTIATE_TEST_SUITE_P(Engines, JournalE2e, ::testing::Values(Swd3(), Swd5()),
                         [](const ::testing::TestParamInfo<Engine>& engine) {
                             return std::string(engine.param.name);
                         });

class Swd3JournalE2e : public JournalE2eBase {
  protected:
    void SetUp() override { Start(Swd3()); }
    // The list head, the game's two nodes with their block headers, and the
    // slot area an add builds in.
    Bytes ListBytes() const {
        using namespace swd3game;
        return Joined({ReadBytes(pid(), kOwnedItemList - 0x20, 0x24),
                       ReadBytes(pid(), kFirstNode - 0x50, 0x250),
                       ReadBytes(pid(), kItemSlotBase - 0x100, 0x400)});
    }
};

TEST_F(Swd3JournalE2e, AnAddedItemIsTakenBackWithTheListsBytes) {
    using namespace swd3;
    const Bytes before = ListBytes();
    ClickAt(TabCenter(kelvane->process(), trainer, 1));
    Click(trainer, kFirstModeButton); // "物品添加 "
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(trainer, kItemPickList)) != FALSE; }));
    ClickAt(ListRowCenter(kelvane->process(), trainer, kItemPickList, 0)); // 赛特
    ASSERT_TRUE(WaitFor([&] {
        return ReadInt32(pid(), swd3game::kLastNode) == static_cast<std::int32_t>(swd3game::kItemSlotBase);
    }));
    ASSERT_NE(ListBytes(), before);
    ASSERT_TRUE(WaitFor([&] { return UndoEnabled(); }));
    Click(trainer, TrainerWindow::kUndoButton);
    EXPECT_TRUE(WaitFor([&] { return ListBytes() == before; }));
    EXPECT_TRUE(WaitFor([&] { return !UndoEnabled(); }));
}

class Swd5JournalE2e : public JournalE2eBase {
  protected:
    void SetUp() override { Start(Swd5()); }
    Bytes SpoilsBytes() const {
        using namespace swd5game;
        return Joined({ReadBytes(pid(), kSpoilsVector, 12), ReadBytes(pid(), kSpoilsArea, kSpoilsAreaBytes)});
    }
};

// The spoils taken over into the trainer's area are one step, the item
// picked into them the next: "撤销" takes back the item alone.
TEST_F(Swd5JournalE2e, AnItemAddedToTheSpoilsIsTakenBackWithTheListsBytes) {
    using namespace swd5;
    using swd5game::kSpoilsArea;
    using swd5game::kSpoilsVector;
    ClickAt(TabCenter(kelvane->process(), trainer, kItemsTab));
    Click(trainer, kTakeSpoils);
    ASSERT_TRUE(
        WaitFor([&] { return ReadInt32(pid(), kSpoilsVector) == static_cast<std::int32_t>(kSpoilsArea); }));
    const Bytes before = SpoilsBytes();
    ClickAt(ListRowCenter(kelvane->process(), trainer, kPickList, 0)); // 铜剑
    ASSERT_TRUE(WaitFor(
        [&] { return ReadInt32(pid(), kSpoilsVector + 4) == static_cast<std::int32_t>(kSpoilsArea + 8); }));
    ASSERT_NE(SpoilsBytes(), before);
    Click(trainer, TrainerWindow::kUndoButton);
    EXPECT_TRUE(WaitFor([&] { return SpoilsBytes() == before; }));
}

} // namespace
} // namespace kelvane::e2e
