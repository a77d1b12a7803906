// What the two SWD4-engine trainers do alike under Wine, each against the
// stand-in of its own game.

#include "Swd4EngineE2e.h"

#include "memory/RemoteMemory.h"
#include "trainers/swd4/Swd4Window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

using namespace swd4;

class Swd4EngineGames : public Swd4EngineE2e, public ::testing::WithParamInterface<Swd4EngineGame> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start(GetParam(), GetParam().scenario()));
        ASSERT_TRUE(Shows(kStatusLabel, engineGame.runningStatus));
    }
};

// The one living record whose numbers are known, 没有, added in
// "物品＝物品添加": a whole node in the free area, linked after the last.
TEST_P(Swd4EngineGames, ANodeAddedInTheAddModeIsWholeAndLinkedLast) {
    ClickAt(TabCenter(kelvane->process(), trainer, kItemsTab));
    SelectEntry(trainer, kItemMode, 2); // 物品＝物品添加
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(trainer, kCreaturesButton)) != FALSE; }));
    Click(trainer, kCreaturesButton);
    ClickAt(ListRowCenter(kelvane->process(), trainer, kPickList, 0)); // 没有
    ASSERT_TRUE(WaitFor([&] {
        return ReadInt32(pid(), engineGame.gameNode + engineGame.nodeNext) ==
               static_cast<std::int32_t>(engineGame.freeArea);
    }));
    Screenshot(std::string(engineGame.picture).append("-items"));

    Bytes expected(engineGame.nodeSize, 0);
    expected[0x06] = expected[0x08] = 99;     // the two counts from their boxes
    const Bytes name{0xA8, 0x53, 0xA6, 0xB3}; // 沒有 in BIG5
    std::copy(name.begin(), name.end(), expected.begin() + 0x0C);
    for (const auto& [offset, value] : engineGame.nodeBytes)
        expected[offset] = value;
    EXPECT_EQ(ReadBytes(pid(), engineGame.freeArea, engineGame.nodeSize), expected);
    EXPECT_EQ(ReadInt32(pid(), engineGame.ownedItems), static_cast<std::int32_t>(engineGame.gameNode))
        << "the head stays";
}

INSTANTIATE_TEST_SUITE_P(Games, Swd4EngineGames, ::testing::Values(Swd4Game(), Swd4wGame()),
                         [](const ::testing::TestParamInfo<Swd4EngineGame>& game) {
                             return std::string(game.param.name);
                         });

} // namespace
} // namespace kelvane::e2e
