// A patch that adds to a byte of the game's code: it is added once however
// often it is switched on, and switching off puts back the byte found.

#include "launcher/RelativePatch.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

constexpr Address kSite = 0x433121;
constexpr RelativePatch kPatch{kSite, 0x10};

class RelativePatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        ForgetRelativePatches();
        game = sim::StartProcess("swd5.exe");
        sim::MapRegion(game, 0x400000, 0x100000, sim::Protection::ReadWrite);
        sim::Poke(game, kSite, {0xF8});
        session.Attach(sim::AddWindow({game, 7, "Swd5", "Swd5", true}));
        session.Verify(true);
    }
    std::uint8_t Site() const { return sim::Peek(game, kSite, 1)[0]; }

    std::uint32_t game = 0;
    GameSession session;
};

TEST_F(RelativePatchTest, SwitchingOnTwiceAddsOnceAndOffPutsBackTheByteFound) {
    EXPECT_TRUE(SwitchRelativePatch(session, kPatch, true));
    EXPECT_TRUE(SwitchRelativePatch(session, kPatch, true));
    EXPECT_EQ(Site(), 0x08);
    EXPECT_TRUE(IsRelativePatchOn(session, kPatch));
    EXPECT_FALSE(SwitchRelativePatch(session, kPatch, false));
    EXPECT_EQ(Site(), 0xF8);
    EXPECT_FALSE(SwitchRelativePatch(session, kPatch, false));
    EXPECT_EQ(Site(), 0xF8) << "nothing taken off a byte that is not patched";
}

// A byte something else rewrote meanwhile is neither this patch on nor the
// game's own: switching off leaves it.
TEST_F(RelativePatchTest, AByteChangedByAnotherIsLeftAlone) {
    SwitchRelativePatch(session, kPatch, true);
    sim::Poke(game, kSite, {0x77});
    EXPECT_FALSE(IsRelativePatchOn(session, kPatch));
    EXPECT_FALSE(SwitchRelativePatch(session, kPatch, false));
    EXPECT_EQ(Site(), 0x77);
}

// Closed, the session can neither patch nor restore; the byte found stays
// remembered for when the game can be reached again.
TEST_F(RelativePatchTest, AGameThatCannotBeReachedIsNeitherPatchedNorForgotten) {
    SwitchRelativePatch(session, kPatch, true);
    session.Verify(false);
    EXPECT_FALSE(SwitchRelativePatch(session, kPatch, false));
    EXPECT_FALSE(SwitchRelativePatch(session, kPatch, true));
    EXPECT_EQ(Site(), 0x08);
    session.Verify(true);
    EXPECT_TRUE(IsRelativePatchOn(session, kPatch));
    SwitchRelativePatch(session, kPatch, false);
    EXPECT_EQ(Site(), 0xF8);
}

// Quitting Kelvane with the patch on and starting it again beside the same
// game process: the patch reads as on, and off puts back the byte found.
TEST_F(RelativePatchTest, TheByteFoundOutlivesARestartOfKelvane) {
    SwitchRelativePatch(session, kPatch, true);
    ForgetRelativePatches(); // what a new run knows: only the file
    EXPECT_TRUE(IsRelativePatchOn(session, kPatch));
    EXPECT_TRUE(SwitchRelativePatch(session, kPatch, true));
    EXPECT_EQ(Site(), 0x08) << "not added a second time";
    EXPECT_FALSE(SwitchRelativePatch(session, kPatch, false));
    EXPECT_EQ(Site(), 0xF8);
    ForgetRelativePatches();
    EXPECT_FALSE(IsRelativePatchOn(session, kPatch));
}

// The same id given to a later process is another game; what the first
// found is dropped at the next write of the file.
TEST_F(RelativePatchTest, AnEntryOfAGameThatNoLongerRunsIsDroppedWhenTheFileIsNextWritten) {
    SwitchRelativePatch(session, kPatch, true);
    const std::string first = *sim::FileOnDisk(sim::ProfileFileName(kRelativePatchFile));
    sim::EndProcess(game);
    const std::uint32_t other = sim::StartProcessWithId(game, "swd5.exe");
    sim::MapRegion(other, 0x400000, 0x100000, sim::Protection::ReadWrite);
    sim::Poke(other, kSite, {0x20});
    GameSession second;
    second.Attach(sim::AddWindow({other, 8, "Swd5", "Swd5", true}));
    second.Verify(true);
    ForgetRelativePatches();
    EXPECT_FALSE(IsRelativePatchOn(second, kPatch));
    SwitchRelativePatch(second, kPatch, true);
    const std::string now = *sim::FileOnDisk(sim::ProfileFileName(kRelativePatchFile));
    EXPECT_EQ(now.find(first.substr(0, first.find(' '))), std::string::npos);
    EXPECT_NE(now.find(" 433121 20"), std::string::npos);
}

TEST_F(RelativePatchTest, AFileThatCannotBeUnderstoodIsLeftAlone) {
    sim::PutFile(sim::ProfileFileName(kRelativePatchFile), "not ours\r\n");
    ForgetRelativePatches();
    EXPECT_TRUE(SwitchRelativePatch(session, kPatch, true));
    EXPECT_EQ(*sim::FileOnDisk(sim::ProfileFileName(kRelativePatchFile)), "not ours\r\n");
    EXPECT_FALSE(SwitchRelativePatch(session, kPatch, false));
    EXPECT_EQ(Site(), 0xF8);
}

} // namespace
} // namespace kelvane
