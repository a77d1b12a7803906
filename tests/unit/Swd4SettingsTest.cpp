#include "trainers/swd4/Settings.h"

#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelvane {
namespace {

using swd4::kSettingsFileName;
using swd4::Settings;
using swd4::SettingsHalf;

// Joins `times` copies of `piece`, and gives an empty string when `times` is zero or negative, so
// Repeat("0", 100) is one line of exactly 100 characters.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The file the original program wrote, byte for byte: its GBK name and
// content are what a player's existing file holds.
TEST(Swd4SettingsText, DefaultFileIsThirtyGbkBytes) {
    // The eight CRLF lines come to 30 bytes because each half is three "1\r\n" lines (9 bytes)
    // plus a two-pair name and its break (4 + 2 bytes), which gives 15 bytes per half.
    const std::string expected = "1\r\n1\r\n1\r\n\xCB\xAE\xBE\xB5\r\n1\r\n1\r\n1\r\n\xB3\xB5\xDC\xBF\r\n";
    EXPECT_EQ(std::string(swd4::kDefaultSettingsText), expected);
    EXPECT_EQ(expected.size(), 30u);
    // The name is compared as raw bytes: a GBK pair followed by "4.ini", with no conversion
    // applied.
    EXPECT_EQ(std::string(kSettingsFileName), std::string("\xD0\xF9") + "4.ini");
}

TEST(Swd4SettingsText, ParseReadsItsHalfOfAFileOfEightLinesOrMore) {
    struct Case {
        const char* what;
        std::string text;
        // The expected result for each half, where nullopt means ParseSettings refuses the text.
        std::optional<Settings> swd4, swd4w;
    };
    // A 100-character prefix: with a "1" appended, the cut at 100 characters keeps only zeros, so
    // that box reads as unchecked.
    const std::string hundredZeros = Repeat("0", 100);
    // This name has 121 characters, one 'a' and 120 two-byte ones, so the cut at 100 keeps the 'a'
    // and 99 of the others.
    const std::string longName = std::string("a").append(Repeat("镜", 120));
    const Case cases[] = {
        {"default", std::string(swd4::kDefaultSettingsText), Settings{true, true, true, "水镜"},
         Settings{true, true, true, "车芸"}},
        {"both halves", "0\r\n1\r\n0\r\n甲\r\n1\r\n0\r\n1\r\n乙\r\n", Settings{false, true, false, "甲"},
         Settings{true, false, true, "乙"}},
        {"empty", "", std::nullopt, std::nullopt},
        {"three lines", "0\r\n0\r\n0\r\n", std::nullopt, std::nullopt},
        {"seven lines", "0\r\n0\r\n0\r\n甲\r\n0\r\n0\r\n0\r\n", std::nullopt, std::nullopt},
        {"eighth line without a break", "0\r\n0\r\n0\r\n甲\r\n0\r\n0\r\n0\r\n乙",
         Settings{false, false, false, "甲"}, Settings{false, false, false, "乙"}},
        {"eighth line empty", "1\r\n1\r\n1\r\n甲\r\n1\r\n1\r\n1\r\n\r\n", Settings{true, true, true, "甲"},
         Settings{true, true, true, ""}},
        {"line feeds alone", "0\n1\n0\n甲\n1\n0\n1\n乙\n", Settings{false, true, false, "甲"},
         Settings{true, false, true, "乙"}},
        {"lines beyond eight", "0\r\n0\r\n0\r\n甲\r\n0\r\n0\r\n0\r\n乙\r\n1\r\n1\r\n",
         Settings{false, false, false, "甲"}, Settings{false, false, false, "乙"}},
        {"any number but 0 checks", "2\r\n-1\r\n 7 \r\n\r\nabc\r\n0.9\r\n\r\n\r\n",
         Settings{true, true, true, ""}, Settings{false, false, false, ""}},
        // Only the first 100 characters count: a 1 after them checks nothing,
        // and a name is cut after its hundredth character, a GBK pair being one.
        {"long lines",
         hundredZeros + "1\r\n1\r\n1\r\n" + longName + "\r\n1\r\n" + hundredZeros + "1\r\n1\r\n" + longName +
             "\r\n",
         Settings{false, true, true, std::string("a").append(Repeat("镜", 99))},
         Settings{true, false, true, std::string("a").append(Repeat("镜", 99))}},
    };
    // Every case is checked for both halves, so a text that parses for one half but not the other
    // would show up.
    for (const Case& c : cases) {
        EXPECT_EQ(swd4::ParseSettings(c.text, SettingsHalf::Swd4), c.swd4) << c.what;
        EXPECT_EQ(swd4::ParseSettings(c.text, SettingsHalf::Swd4w), c.swd4w) << c.what;
    }
}

TEST(Swd4SettingsText, MergeReplacesOneHalfKeepsTheOtherAndFillsMissingLinesWithDefaults) {
    struct Case {
        const char* what;
        std::string previous;
        SettingsHalf half;
        std::string merged;
    };
    // These values go into the chosen half in every case, so each expected text differs only in
    // the half that is kept.
    const Settings mine{false, true, false, "甲"};
    const std::string longLine = Repeat("乙", 130);
    const Case cases[] = {
        {"default, SWD4", std::string(swd4::kDefaultSettingsText), SettingsHalf::Swd4,
         "0\r\n1\r\n0\r\n甲\r\n1\r\n1\r\n1\r\n车芸\r\n"},
        {"default, SWD4W", std::string(swd4::kDefaultSettingsText), SettingsHalf::Swd4w,
         "1\r\n1\r\n1\r\n水镜\r\n0\r\n1\r\n0\r\n甲\r\n"},
        {"missing file, SWD4W", "", SettingsHalf::Swd4w, "1\r\n1\r\n1\r\n水镜\r\n0\r\n1\r\n0\r\n甲\r\n"},
        {"three lines, SWD4", "0\r\n0\r\n0\r\n", SettingsHalf::Swd4,
         "0\r\n1\r\n0\r\n甲\r\n1\r\n1\r\n1\r\n车芸\r\n"},
        {"three lines, SWD4W", "0\r\n0\r\n0\r\n", SettingsHalf::Swd4w,
         "0\r\n0\r\n0\r\n水镜\r\n0\r\n1\r\n0\r\n甲\r\n"},
        {"six lines, SWD4", "1\r\n1\r\n1\r\n丙\r\n0\r\n0\r\n", SettingsHalf::Swd4,
         "0\r\n1\r\n0\r\n甲\r\n0\r\n0\r\n1\r\n车芸\r\n"},
        {"line feeds alone, lines beyond eight", "1\n1\n1\n丙\n0\n0\n0\n丁\n9\n9\n", SettingsHalf::Swd4,
         "0\r\n1\r\n0\r\n甲\r\n0\r\n0\r\n0\r\n丁\r\n"},
        {"a kept line is cut at 100 characters", "1\r\n1\r\n1\r\n丙\r\n0\r\n0\r\n0\r\n" + longLine + "\r\n",
         SettingsHalf::Swd4, "0\r\n1\r\n0\r\n甲\r\n0\r\n0\r\n0\r\n" + Repeat("乙", 100) + "\r\n"},
    };
    // Each case checks the whole merged text, which includes the CRLF breaks that replace bare
    // line feeds and the cut applied to a long kept line.
    for (const Case& c : cases)
        EXPECT_EQ(swd4::MergeSettings(c.previous, c.half, mine), c.merged) << c.what;
}

// A pasted name with a line break must not shift the other trainer's lines.
TEST(Swd4SettingsText, MergeWritesANameUpToItsFirstLineBreak) {
    // The name is cut at its first "\r\n", so "0" and the rest never become lines of the Swd4w
    // half, and that half stays at its defaults.
    const std::string merged = swd4::MergeSettings(swd4::kDefaultSettingsText, SettingsHalf::Swd4,
                                                   Settings{true, true, true, "甲\r\n0\r\n乙"});
    EXPECT_EQ(merged, "1\r\n1\r\n1\r\n甲\r\n1\r\n1\r\n1\r\n车芸\r\n");
}

// Starting from a one-line text means the half that is not written comes from the defaults, and
// the result still holds eight lines that ParseSettings accepts. The values cover an empty name,
// all boxes cleared and mixed boxes.
TEST(Swd4SettingsText, WhatMergeWritesParseReadsBack) {
    const Settings values[] = {
        {false, false, false, ""}, {true, false, true, "嬴诗"}, {false, true, true, "x"}};
    for (SettingsHalf half : {SettingsHalf::Swd4, SettingsHalf::Swd4w}) {
        for (const Settings& settings : values)
            EXPECT_EQ(swd4::ParseSettings(swd4::MergeSettings("0\r\n", half, settings), half), settings);
    }
}

// SetUp clears the simulated file system, so each test begins with no settings file and no queued
// failure. OnDisk gives nullopt while the file is absent.
class Swd4SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override { sim::Reset(); }
    static std::optional<std::string> OnDisk() { return sim::FileOnDisk(kSettingsFileName); }
};

TEST_F(Swd4SettingsFileTest, AMissingFileIsCreatedWithTheDefaultText) {
    // Loading with no file returns the defaults for the requested half and writes the default text
    // to disk.
    EXPECT_EQ(swd4::LoadSettings(SettingsHalf::Swd4), (Settings{true, true, true, "水镜"}));
    EXPECT_EQ(OnDisk(), std::string(swd4::kDefaultSettingsText));
    // The reset makes the Swd4w load also start without a file, so that path's creation is tested
    // on its own.
    sim::Reset();
    EXPECT_EQ(swd4::LoadSettings(SettingsHalf::Swd4w), (Settings{true, true, true, "车芸"}));
    EXPECT_EQ(OnDisk(), std::string(swd4::kDefaultSettingsText));
}

// Creating the file is only a convenience: the defaults hold, and the first
// save creates the file.
TEST_F(Swd4SettingsFileTest, ADefaultFileThatCannotBeWrittenLeavesTheDefaultsAndTheFirstSaveCreatesIt) {
    // The queued failure hits the replace that LoadSettings uses to create the file. The defaults
    // are still returned and nothing appears on disk.
    sim::FailNextFileReplace();
    EXPECT_EQ(swd4::LoadSettings(SettingsHalf::Swd4), (Settings{true, true, true, "水镜"}));
    EXPECT_EQ(OnDisk(), std::nullopt);
    // The next replace has no queued failure, so this save creates the file, merging the Swd4
    // values into the default text.
    EXPECT_TRUE(swd4::SaveSettings(SettingsHalf::Swd4, Settings{false, true, true, "甲"}));
    EXPECT_EQ(OnDisk(), "0\r\n1\r\n1\r\n甲\r\n1\r\n1\r\n1\r\n车芸\r\n");
}

TEST_F(Swd4SettingsFileTest, LoadingAnExistingFileWritesNothing) {
    const std::string shortFile = "0\r\n0\r\n0\r\n";
    const std::string fullFile = "0\r\n1\r\n0\r\n甲\r\n1\r\n0\r\n1\r\n乙\r\n";
    sim::PutFile(kSettingsFileName, shortFile);
    // A file with only three lines gives nullopt, and LoadSettings does not rewrite it.
    EXPECT_EQ(swd4::LoadSettings(SettingsHalf::Swd4), std::nullopt);
    sim::PutFile(kSettingsFileName, fullFile);
    EXPECT_EQ(swd4::LoadSettings(SettingsHalf::Swd4w), (Settings{true, false, true, "乙"}));
    EXPECT_EQ(OnDisk(), fullFile);
    // Neither load replaced the file, even though one of them refused the file's content.
    EXPECT_EQ(sim::FileReplaceCount(), 0u);
}

// Each save starts from the file as it is, so with both trainers open the
// second save keeps what the first one wrote.
TEST_F(Swd4SettingsFileTest, TwoTrainersSavingInTurnKeepEachOthersChanges) {
    // The first load creates the default file, and the second finds it already present.
    ASSERT_TRUE(swd4::LoadSettings(SettingsHalf::Swd4));
    ASSERT_TRUE(swd4::LoadSettings(SettingsHalf::Swd4w));
    EXPECT_TRUE(swd4::SaveSettings(SettingsHalf::Swd4, Settings{false, true, false, "甲"}));
    EXPECT_TRUE(swd4::SaveSettings(SettingsHalf::Swd4w, Settings{true, false, true, "乙"}));
    EXPECT_EQ(OnDisk(), "0\r\n1\r\n0\r\n甲\r\n1\r\n0\r\n1\r\n乙\r\n");
    EXPECT_TRUE(swd4::SaveSettings(SettingsHalf::Swd4, Settings{true, true, true, "丙"}));
    EXPECT_EQ(OnDisk(), "1\r\n1\r\n1\r\n丙\r\n1\r\n0\r\n1\r\n乙\r\n");
    EXPECT_EQ(swd4::LoadSettings(SettingsHalf::Swd4w), (Settings{true, false, true, "乙"}));
}

TEST_F(Swd4SettingsFileTest, AFileThatCannotBeReadIsNeverOverwritten) {
    const std::string theirs = "something a player keeps";
    sim::PutFile(kSettingsFileName, theirs);
    // While the file cannot be read, every save for either half returns false before any replace
    // is attempted, so the player's text survives.
    sim::MakeFileUnreadable(kSettingsFileName);
    EXPECT_EQ(swd4::LoadSettings(SettingsHalf::Swd4), std::nullopt);
    EXPECT_FALSE(swd4::SaveSettings(SettingsHalf::Swd4, Settings{false, false, false, "甲"}));
    EXPECT_FALSE(swd4::SaveSettings(SettingsHalf::Swd4w, Settings{}));
    EXPECT_EQ(OnDisk(), theirs);
    EXPECT_EQ(sim::FileReplaceCount(), 0u);
}

TEST_F(Swd4SettingsFileTest, AFailedReplaceIsReportedAndLeavesTheFileAsItWas) {
    ASSERT_TRUE(swd4::LoadSettings(SettingsHalf::Swd4));
    // Only the next replace fails: the save reports false and the default file stays as it was.
    // The retry that follows succeeds with the same values.
    sim::FailNextFileReplace();
    EXPECT_FALSE(swd4::SaveSettings(SettingsHalf::Swd4, Settings{false, false, false, "甲"}));
    EXPECT_EQ(OnDisk(), std::string(swd4::kDefaultSettingsText));
    EXPECT_TRUE(swd4::SaveSettings(SettingsHalf::Swd4, Settings{false, false, false, "甲"}));
    EXPECT_EQ(OnDisk(), "0\r\n0\r\n0\r\n甲\r\n1\r\n1\r\n1\r\n车芸\r\n");
}

} // namespace
} // namespace kelvane
