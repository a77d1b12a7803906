// A patch that adds to a byte of the game's code: it is added once however
// often it is switched on, switching off puts back the byte found, and the
// byte found is kept in the profile's file before the game's byte changes,
// following the operation that switched it.

#include "launcher/RelativePatch.h"
#include "memory/Operation.h"
#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

constexpr Address kSite = 0x433121;
constexpr RelativePatch kPatch{kSite, 0x10};

std::string KeptFile() {
    return sim::FileOnDisk(sim::ProfileFileName(kRelativePatchFile)).value_or("");
}

class RelativePatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::Reset();
        game = sim::StartProcess("swd5.exe");
        sim::MapRegion(game, 0x400000, 0x100000, sim::Protection::ReadWrite);
        sim::Poke(game, kSite, {0xF8});
        session.Attach(sim::AddWindow({game, 7, "Swd5", "Swd5", true}));
        session.Verify(true);
    }
    std::uint8_t Site() const { return sim::Peek(game, kSite, 1)[0]; }
    bool Switch(bool on) { return SwitchRelativePatch(session, kPatch, on).on; }
    std::string Entry(const char* siteAndByte) const {
        return session.identity()->Text() + " " + siteAndByte + "\r\n";
    }

    std::uint32_t game = 0;
    GameSession session;
};

TEST_F(RelativePatchTest, SwitchingOnTwiceAddsOnceAndOffPutsBackTheByteFound) {
    EXPECT_TRUE(Switch(true));
    EXPECT_TRUE(Switch(true));
    EXPECT_EQ(Site(), 0x08);
    EXPECT_TRUE(IsRelativePatchOn(session, kPatch));
    EXPECT_EQ(KeptFile(), Entry("433121 F8"));
    EXPECT_FALSE(Switch(false));
    EXPECT_EQ(Site(), 0xF8);
    EXPECT_EQ(KeptFile(), "");
    EXPECT_FALSE(Switch(false));
    EXPECT_EQ(Site(), 0xF8) << "nothing taken off a byte that is not patched";
}

// A byte something else rewrote meanwhile is neither this patch on nor the
// game's own: switching off leaves it.
TEST_F(RelativePatchTest, AByteChangedByAnotherIsLeftAlone) {
    Switch(true);
    sim::Poke(game, kSite, {0x77});
    EXPECT_FALSE(IsRelativePatchOn(session, kPatch));
    EXPECT_FALSE(Switch(false));
    EXPECT_EQ(Site(), 0x77);
}

// Closed, the session can neither patch nor restore; the byte found stays
// remembered for when the game can be reached again.
TEST_F(RelativePatchTest, AGameThatCannotBeReachedIsNeitherPatchedNorForgotten) {
    Switch(true);
    session.Verify(false);
    EXPECT_FALSE(Switch(false));
    EXPECT_FALSE(Switch(true));
    EXPECT_EQ(Site(), 0x08);
    session.Verify(true);
    EXPECT_TRUE(IsRelativePatchOn(session, kPatch));
    Switch(false);
    EXPECT_EQ(Site(), 0xF8);
}

// Quitting Kelvane with the patch on and starting it again beside the same
// game process: the new session finds the patch on in the file, and off
// puts back the byte found.
TEST_F(RelativePatchTest, TheByteFoundOutlivesARestartOfKelvane) {
    Switch(true);
    GameSession again;
    again.Attach(sim::AddWindow({game, 8, "Swd5", "Swd5", true}));
    again.Verify(true);
    EXPECT_TRUE(IsRelativePatchOn(again, kPatch));
    EXPECT_TRUE(SwitchRelativePatch(again, kPatch, true).on);
    EXPECT_EQ(Site(), 0x08) << "not added a second time";
    EXPECT_FALSE(SwitchRelativePatch(again, kPatch, false).on);
    EXPECT_EQ(Site(), 0xF8);
    EXPECT_FALSE(IsRelativePatchOn(session, kPatch));
}

// The same id given to a later process is another game; what the first
// found is dropped at the next write of the file.
TEST_F(RelativePatchTest, AnEntryOfAGameThatNoLongerRunsIsDroppedWhenTheFileIsNextWritten) {
    Switch(true);
    const std::string first = KeptFile();
    sim::EndProcess(game);
    const std::uint32_t other = sim::StartProcessWithId(game, "swd5.exe");
    sim::MapRegion(other, 0x400000, 0x100000, sim::Protection::ReadWrite);
    sim::Poke(other, kSite, {0x20});
    GameSession second;
    second.Attach(sim::AddWindow({other, 8, "Swd5", "Swd5", true}));
    second.Verify(true);
    EXPECT_FALSE(IsRelativePatchOn(second, kPatch));
    SwitchRelativePatch(second, kPatch, true);
    const std::string now = KeptFile();
    EXPECT_EQ(now.find(first.substr(0, first.find(' '))), std::string::npos);
    EXPECT_NE(now.find(" 433121 20"), std::string::npos);
}

// Lines the file holds that are not entries (someone else's, or an entry
// spoiled by hand) are written back as they are, wherever they stand, and
// the entries beside them are read and written still.
TEST_F(RelativePatchTest, LinesNotUnderstoodAreKeptAndTheOthersStillWork) {
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"a foreign line", "not ours\r\n", ""},
        {"a spoiled entry", "0:0 zz 10\n", ""},
        {"a last line without its end", "", "# notes"},
        {"a line of four words", "a b c d\r\n", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PutFile(sim::ProfileFileName(kRelativePatchFile), c.before + Entry("433121 E0") + c.after);
        sim::Poke(game, kSite, {0xF0}); // E0 patched
        EXPECT_TRUE(IsRelativePatchOn(session, kPatch));
        EXPECT_FALSE(Switch(false));
        EXPECT_EQ(Site(), 0xE0);
        EXPECT_EQ(KeptFile(), c.before + c.after);
        EXPECT_TRUE(Switch(true));
        EXPECT_EQ(Site(), 0xF0);
        const std::string between = c.after.empty() || c.after.ends_with('\n') ? "" : "\r\n";
        EXPECT_EQ(KeptFile(), c.before + c.after + between + Entry("433121 E0"));
    }
}

// Another Kelvane writes its entries between two of this one's changes:
// each change reads the file again, so none is lost.
TEST_F(RelativePatchTest, EntriesAnotherKelvaneWroteMeanwhileStay) {
    const std::uint32_t otherGame = sim::StartProcess("swd5.exe");
    GameSession other;
    other.Attach(sim::AddWindow({otherGame, 9, "Other", "Other", true}));
    const std::string otherEntry = other.identity()->Text() + " 433121 20\r\n";
    Switch(true);
    sim::PutFile(sim::ProfileFileName(kRelativePatchFile), otherEntry + KeptFile());
    Switch(false);
    EXPECT_EQ(KeptFile(), otherEntry);
    Switch(true);
    EXPECT_EQ(KeptFile(), otherEntry + Entry("433121 F8"));
}

// The byte found cannot be kept: switching on leaves the game as it is.
TEST_F(RelativePatchTest, APatchWhoseByteCannotBeKeptIsNotSwitchedOn) {
    sim::FailNextFileReplace();
    const RelativePatchSwitch switched = SwitchRelativePatch(session, kPatch, true);
    EXPECT_FALSE(switched.on);
    EXPECT_TRUE(switched.unkept);
    EXPECT_EQ(Site(), 0xF8);
    EXPECT_EQ(KeptFile(), "");
}

// Inside an operation that fails after the switch, the game's byte goes
// back and the file with it; a switch off that is rolled back brings its
// entry back with the patched byte.
TEST_F(RelativePatchTest, TheFileFollowsTheRollbackOfTheOperation) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        if (!on)
            Switch(true);
        const std::string kept = KeptFile();
        const std::uint8_t site = Site();
        {
            Operation act(session);
            EXPECT_EQ(Switch(on), on);
            EXPECT_NE(KeptFile(), kept);
            act.GiveUp();
        }
        EXPECT_EQ(Site(), site);
        EXPECT_EQ(KeptFile(), kept);
    }
}

// A rollback that could not put the patched byte back: the file keeps the
// byte found, for the patch is on still.
TEST_F(RelativePatchTest, APatchARollbackLeftOnKeepsItsByte) {
    sim::ArmFault(game, sim::Fault::WriteFails, 2); // the rollback's write
    {
        Operation act(session);
        Switch(true);
        act.GiveUp();
        EXPECT_FALSE(act.Finish());
        EXPECT_TRUE(act.rollbackIncomplete());
    }
    EXPECT_EQ(Site(), 0x08);
    EXPECT_EQ(KeptFile(), Entry("433121 F8"));
}

} // namespace
} // namespace kelvane
