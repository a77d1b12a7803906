// What "一击必杀" and "不遇敌" keep outside the game, the byte their patch
// found (patches.txt in the profile), follows the act: kept before the
// game's byte changes, put back when the act rolls back, never switched on
// without it, carried beside lines someone else wrote and entries another
// Kelvane wrote, and the cheats stay kept for "游戏重开后恢复修改" when the
// trainer switched them off because their game ended.

#include "Swd5Fixture.h"

#include "launcher/PlayerKeys.h"

#include <cstdio>
#include <set>
#include <sstream>

namespace kelvane::testing {
namespace {

using namespace swd5;

constexpr std::uint8_t kFoundByte = 0x75;
constexpr std::uint8_t kPatchedByte = 0x79; // F2 adds 4

std::string KeptFile() {
    return sim::FileOnDisk(sim::ProfileFileName(kRelativePatchFile)).value_or("");
}

// The byte the file keeps for the site, as the file writes it; empty when
// it keeps none.
std::string KeptByteAt(Address site) {
    char siteText[16];
    std::snprintf(siteText, sizeof siteText, "%X", site);
    std::istringstream lines(KeptFile());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string game, at, byte;
        if (words >> game >> at >> byte && at == siteText)
            return byte;
    }
    return "";
}

// What the file says of another game (another process): the line another
// Kelvane attached to it would write.
std::string EntryOfAnotherGame(WindowHandle window, const char* siteAndByte) {
    GameSession other;
    other.Attach(window);
    return other.identity()->Text() + " " + siteAndByte + "\r\n";
}

class Swd5KeptPatchTest : public Swd5Fixture {
  protected:
    // A fresh system, the simplified 1.04 game with F2's byte unpatched and
    // the encounter byte set, and the trainer attached; also between the
    // cases of a table.
    void FreshAttached(const std::string& keptBefore = "") {
        trainer.reset();
        SetUp();
        game = 0;
        if (!keptBefore.empty())
            sim::PutFile(sim::ProfileFileName(kRelativePatchFile), keptBefore);
        StartGame(Release::Simplified104);
        Poke(NoEncounterSite(), {kFoundByte});
        Poke(addresses.encounterByte, {5});
        OpenAttached();
    }
    Address NoEncounterSite() const { return addresses.noEncounterPatchBase + 1; }
    bool ShownOn(int cheat) { return form().Checked(CheatControl(cheat)); }
    void ClickCheat(int cheat) { sim::UserClick(form(), CheatControl(cheat)); }
};

// F2 is two writes: the patch's byte, then the encounter byte. The second
// failing rolls the act back, and with it the file: byte, caption and entry
// stay as they were, and the next click switches for real, to the byte
// found and never to a byte patched twice.
TEST_F(Swd5KeptPatchTest, AFailedSecondWriteOfF2LeavesByteCaptionAndEntryAsTheyWere) {
    for (const bool wasOn : {false, true}) {
        SCOPED_TRACE(wasOn ? "switching off" : "switching on");
        FreshAttached();
        if (wasOn)
            ClickCheat(kNoEncounters);
        const std::uint8_t site = PeekByte(NoEncounterSite());
        const std::string kept = KeptByteAt(NoEncounterSite());
        ASSERT_EQ(kept, wasOn ? "75" : "");

        sim::ArmFault(game, sim::Fault::WriteFails, 2);
        ClickCheat(kNoEncounters);
        ASSERT_TRUE(sim::FaultHappened());
        EXPECT_EQ(PeekByte(NoEncounterSite()), site);
        EXPECT_EQ(ShownOn(kNoEncounters), wasOn);
        EXPECT_EQ(KeptByteAt(NoEncounterSite()), kept);

        ClickCheat(kNoEncounters);
        EXPECT_EQ(PeekByte(NoEncounterSite()), wasOn ? kFoundByte : kPatchedByte);
        EXPECT_EQ(ShownOn(kNoEncounters), !wasOn);
        EXPECT_EQ(KeptByteAt(NoEncounterSite()), wasOn ? "" : "75");
    }
}

// Without the byte found kept, switching off could not know what to put
// back: the game is not touched, and the player reads why.
TEST_F(Swd5KeptPatchTest, F2WhoseByteCannotBeKeptIsNotSwitchedOnAndTheNoticeSaysWhy) {
    const struct {
        const char* name;
        void (*breakTheFile)();
    } cases[] = {
        {"the replace fails", [] { sim::FailNextFileReplace(); }},
        {"no profile folder", [] { sim::MakeProfileFolderUnavailable(); }},
        {"the file cannot be read",
         [] {
             sim::PutFile(sim::ProfileFileName(kRelativePatchFile), "");
             sim::MakeFileUnreadable(sim::ProfileFileName(kRelativePatchFile));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshAttached();
        c.breakTheFile();
        ClickCheat(kNoEncounters);
        EXPECT_EQ(PeekByte(NoEncounterSite()), kFoundByte);
        EXPECT_EQ(PeekByte(addresses.encounterByte), 5);
        EXPECT_FALSE(ShownOn(kNoEncounters));
        EXPECT_EQ(SoundCount(), 0u);
        ASSERT_EQ(NoticeCount(), 1u);
        EXPECT_EQ(sim::Notices()[0].title, "注意");
        EXPECT_EQ(sim::Notices()[0].text, UnkeptPatchNotice("不遇敌＝F2"));
        EXPECT_TRUE(form().Enabled(CheatControl(kLevelling)));
    }
}

// Lines the trainer cannot understand are someone else's: written back byte
// for byte, and the entries beside them are still read and written.
TEST_F(Swd5KeptPatchTest, ALineNotUnderstoodIsKeptAndTheEntriesBesideItStillWork) {
    const std::string foreign = "# 我的笔记\r\nnot ours 1 2 3\n\r\n";
    FreshAttached(foreign);
    ClickCheat(kNoEncounters);
    EXPECT_EQ(PeekByte(NoEncounterSite()), kPatchedByte);
    EXPECT_EQ(KeptFile().substr(0, foreign.size()), foreign);
    EXPECT_EQ(KeptByteAt(NoEncounterSite()), "75") << "the byte found is kept beside the foreign lines";

    // Read back by a window opened again, the patch shows on and goes off to the byte found.
    trainer.reset();
    OpenAttached();
    EXPECT_TRUE(ShownOn(kNoEncounters));
    ClickCheat(kNoEncounters);
    EXPECT_EQ(PeekByte(NoEncounterSite()), kFoundByte);
    EXPECT_EQ(KeptFile(), foreign);
}

// Another Kelvane beside another game writes the same file: each change
// reads the file again, so neither loses the other's entry.
TEST_F(Swd5KeptPatchTest, AnEntryAnotherKelvaneWroteMeanwhileStays) {
    FreshAttached();
    const std::uint32_t otherGame = sim::StartProcess("swd5.exe");
    sim::MapRegion(otherGame, 0x400000, 0x100000, sim::Protection::ReadWrite);
    const std::string otherEntry =
        EntryOfAnotherGame(sim::AddWindow({otherGame, 9, "Other", "Other", true}), "4178C7 20");

    ClickCheat(kNoEncounters);
    sim::PutFile(sim::ProfileFileName(kRelativePatchFile), KeptFile() + otherEntry);
    ClickCheat(kOneHit);
    EXPECT_NE(KeptFile().find(otherEntry), std::string::npos);
    ClickCheat(kNoEncounters);
    ClickCheat(kOneHit);
    EXPECT_EQ(KeptFile(), otherEntry);
    EXPECT_EQ(PeekByte(NoEncounterSite()), kFoundByte);
}

// The trainer switches "一击必杀" and "不遇敌" off itself when their game's
// window goes; the player did not, so they stay kept and come back, each
// patch once, with the game started again. In both games of the engine.
TEST_F(Swd5KeptPatchTest, CheatsSwitchedOffBecauseTheGameEndedComeBackWithIt) {
    struct Site {
        Address address;
        std::uint8_t found;
        std::uint8_t on;
    };
    const struct {
        const char* name;
        bool swdhc;
        Site oneHit;
        Site noEncounters;
    } cases[] = {
        {"SWD5",
         false,
         {Swd5Addresses(Release::Simplified104a).oneHitPatchByte, 0x50, 0x60},
         {Swd5Addresses(Release::Simplified104a).noEncounterPatchBase + 1, 0x30, 0x34}},
        {"SWDHC", true, {0x43EC5A, 0xEB, 0xED}, {0x41BA6A, 0x74, 0x78}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trainer.reset();
        SetUp();
        const auto startTheGame = [&] {
            if (c.swdhc)
                StartSwdhc();
            else
                StartGame(Release::Simplified104a);
            Poke(c.oneHit.address, {c.oneHit.found});
            Poke(c.noEncounters.address, {c.noEncounters.found});
        };
        startTheGame();
        OpenAttached();
        sim::UserClick(form(), kRestoreOption);
        ClickCheat(kOneHit);
        ClickCheat(kNoEncounters);
        ASSERT_EQ(PeekByte(c.oneHit.address), c.oneHit.on);
        ASSERT_EQ(PeekByte(c.noEncounters.address), c.noEncounters.on);

        sim::EndProcess(game);
        sim::AdvanceClock(1000);
        ASSERT_FALSE(ShownOn(kOneHit));
        ASSERT_FALSE(ShownOn(kNoEncounters));
        const std::set<int> kept = LoadKeptCheats(edition.learnedGame);
        EXPECT_EQ(kept.count(CheatControl(kOneHit)), 1u);
        EXPECT_EQ(kept.count(CheatControl(kNoEncounters)), 1u);

        startTheGame();
        sim::AdvanceClock(2500);
        EXPECT_TRUE(ShownOn(kOneHit));
        EXPECT_TRUE(ShownOn(kNoEncounters));
        EXPECT_EQ(PeekByte(c.oneHit.address), c.oneHit.on);
        EXPECT_EQ(PeekByte(c.noEncounters.address), c.noEncounters.on);
    }
}

} // namespace
} // namespace kelvane::testing
