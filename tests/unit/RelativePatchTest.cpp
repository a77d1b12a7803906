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

} // namespace
} // namespace kelvane
