// The player's settings file in Kelvane's profile folder: lines it does not
// know survive a rewrite, and a file that is not its own is never replaced.

#include "launcher/PlayerSettings.h"

#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelvane {
namespace {

// Test literals are GBK; the file is UTF-8: 值 is E5 80 BC.
const char* const kUtf8Value = "\xE5\x80\xBC";

class PlayerSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { sim::Reset(); }

    const std::string settingsFile = sim::ProfileFileName(PlayerSettings::kFileName);
};

TEST_F(PlayerSettingsTest, AMissingFileIsEmptyAndTheFirstStoreCreatesIt) {
    PlayerSettings settings = PlayerSettings::Load();
    EXPECT_EQ(settings.Value("script"), std::nullopt);
    EXPECT_EQ(sim::FileOnDisk(settingsFile), std::nullopt);
    EXPECT_TRUE(settings.Store("script", "traditional"));
    EXPECT_EQ(sim::FileOnDisk(settingsFile), "script=traditional\r\n");
    EXPECT_EQ(PlayerSettings::Load().Value("script"), "traditional");
}

TEST_F(PlayerSettingsTest, ARewriteChangesItsOwnLineAndKeepsEveryOther) {
    sim::PutFile(settingsFile,
                 std::string("# kept by hand\n[Kelvane]\nlearn = 1\n\n script = simplified \r\nnewer=") +
                     kUtf8Value + "\n");
    PlayerSettings settings = PlayerSettings::Load();
    EXPECT_EQ(settings.Value("script"), "simplified");
    EXPECT_EQ(settings.Value("learn"), "1");
    EXPECT_EQ(settings.Value("kept by hand"), std::nullopt);
    EXPECT_TRUE(settings.Store("script", "traditional"));
    EXPECT_EQ(sim::FileOnDisk(settingsFile),
              std::string("# kept by hand\r\n[Kelvane]\r\nlearn = 1\r\n\r\nscript=traditional\r\nnewer=") +
                  kUtf8Value + "\r\n");
}

// A byte order mark an editor put in front hides no key, in settings.ini
// and in a game's hotkeys file alike, and is written back.
TEST_F(PlayerSettingsTest, AByteOrderMarkHidesNoKeyAndStays) {
    for (const char* file : {PlayerSettings::kFileName, "hotkeys-swd3.ini"}) {
        SCOPED_TRACE(file);
        sim::PutFile(sim::ProfileFileName(file), "\xEF\xBB\xBFlearning=off\r\nscript=simplified\r\n");
        PlayerSettings settings = PlayerSettings::Load(file);
        EXPECT_EQ(settings.Value("learning"), "off");
        EXPECT_TRUE(settings.Store("script", "traditional"));
        EXPECT_EQ(sim::FileOnDisk(sim::ProfileFileName(file)),
                  "\xEF\xBB\xBFlearning=off\r\nscript=traditional\r\n");
    }
}

// What such a file held is not taken either: its bytes may mean anything.
TEST_F(PlayerSettingsTest, AFileThatIsNotASettingsFileIsNeitherReadNorReplaced) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a line without =", "script=traditional\r\nscript traditional\r\n"},
        {"a line without a key", "script=traditional\r\n=1\r\n"},
        {"control characters", std::string("script=traditional\r\n\x01\x02=\0", 24)},
        {"not UTF-8", "script=traditional\r\nname=\xB7\xB1\r\n"}, // GBK bytes
        {"cut off in a character", "script=traditional\r\nname=\xE7\xB9"},
    };
    for (const auto& each : cases) {
        sim::PutFile(settingsFile, each.bytes);
        PlayerSettings settings = PlayerSettings::Load();
        EXPECT_EQ(settings.Value("script"), std::nullopt) << each.what;
        EXPECT_FALSE(settings.Store("script", "simplified")) << each.what;
        EXPECT_EQ(settings.Value("script"), "simplified") << each.what << ": held for the run";
        EXPECT_EQ(sim::FileOnDisk(settingsFile), each.bytes) << each.what;
    }
}

TEST_F(PlayerSettingsTest, AnUnreadableFileIsNotReplacedAndAFailedWriteIsSaid) {
    sim::PutFile(settingsFile, "script=traditional\r\n");
    sim::MakeFileUnreadable(settingsFile);
    EXPECT_FALSE(PlayerSettings::Load().Store("script", "simplified"));
    EXPECT_EQ(sim::FileOnDisk(settingsFile), "script=traditional\r\n");

    sim::PutFile(settingsFile, "script=traditional\r\n");
    PlayerSettings settings = PlayerSettings::Load();
    sim::FailNextFileReplace();
    EXPECT_FALSE(settings.Store("script", "simplified"));
    EXPECT_EQ(sim::FileOnDisk(settingsFile), "script=traditional\r\n");
    EXPECT_TRUE(settings.Store("script", "simplified"));
    EXPECT_EQ(sim::FileOnDisk(settingsFile), "script=simplified\r\n");
}

} // namespace
} // namespace kelvane
