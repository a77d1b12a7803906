// The lookup and memory routines against real Win32 calls: a stand-in game
// runs beside the test under Wine with known bytes at the games' fixed
// addresses.

#include "StandInProcess.h"

#include "memory/RemoteMemory.h"
#include "memory/WindowLookup.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvane::e2e {
namespace {

// The tests read and write the game as it is, whatever the trainer knows of it.
using namespace ungated;

// BIG5 "軒轅劍參 外傳": its trail bytes include ASCII letters and "~".
const std::string kBig5Title = "\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1\x20\xA5\x7E\xB6\xC7";
const std::string kBig5Fragment = "\xBC\x43\xB0\xD1"; // 劍參

// The lowest fixed address is near the stand-in's own data; the highest lie in
// memory allocated at a fixed address.
std::string GameScenario() {
    return "class SoftstarSwd3\n"
           "title " +
           HexPairs(kBig5Title) +
           "\n"
           "alloc 10000000 10000\n"
           "alloc 30000000 10000\n"
           "bytes 40F2C9 78 56 34 12\n"
           "bytes 4AB790 FF FF 7F\n"
           "bytes C0E018 00 00 80 3F\n"
           "bytes 10000000 53 57 44 33 00 41\n"
           "bytes 3000FFFC 41 42 43 44\n";
}

class MemoryAccessE2e : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        game = new StandInProcess("standin.exe", GameScenario());
        window = game->WaitForWindow("SoftstarSwd3");
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    void SetUp() override { ASSERT_GT(window, 0) << "the stand-in's window did not appear"; }

    static ProcessId Pid() { return game->processId(); }

    static StandInProcess* game;
    static WindowHandle window;
};

StandInProcess* MemoryAccessE2e::game = nullptr;
WindowHandle MemoryAccessE2e::window = -1;

TEST_F(MemoryAccessE2e, FindsTheGameByClassAndBig5TitleByteForByte) {
    EXPECT_EQ(FindGameWindow("", "SoftstarSwd3", kBig5Fragment), window);
    EXPECT_EQ(FindGameWindow("", "SoftstarSwd3", "'" + kBig5Title + "'"), window);
    EXPECT_EQ(FindGameWindow("", "SoftstarSwd3", "'" + kBig5Fragment), -1);
    EXPECT_EQ(FindGameWindow("", "softstarswd3", ""), -1);
    EXPECT_EQ(FindGameWindow("STANDIN.EXE", "SoftstarSwd3", ""), window);
    EXPECT_EQ(WindowProcessId(window), Pid());
}

TEST_F(MemoryAccessE2e, ListsTheGameProcessWithItsExecutablePath) {
    std::vector<ProcessEntry> processes = ListProcesses(true);
    auto entry = std::find_if(processes.begin(), processes.end(), [](const ProcessEntry& p) {
        return static_cast<ProcessId>(p.processId) == Pid();
    });
    ASSERT_NE(entry, processes.end());
    EXPECT_EQ(entry->exeName, "standin.exe");
    EXPECT_NE(entry->modulePath.find("standin.exe"), std::string::npos) << entry->modulePath;
    EXPECT_EQ(ModulePathOfProcess(entry->processId), entry->modulePath);
}

TEST_F(MemoryAccessE2e, ReadsTheBytesAtTheGamesFixedAddresses) {
    EXPECT_EQ(ReadInt32(Pid(), 0x40F2C9), 0x12345678);
    EXPECT_EQ(ReadInt16(Pid(), 0x4AB790), -1);
    EXPECT_EQ(ReadByte(Pid(), 0x4AB792), 0x7F);
    EXPECT_EQ(ReadFloat(Pid(), 0xC0E018), 1.0f);
    EXPECT_EQ(ReadBytes(Pid(), 0x10000000, 3), (Bytes{'S', 'W', 'D'}));
    EXPECT_EQ(ReadRegionText(Pid(), 0x10000000), "SWD3");
    // No zero byte up to the end of the region: the whole rest is the text.
    EXPECT_EQ(ReadRegionText(Pid(), 0x3000FFFC), "ABCD");
    EXPECT_EQ(ReadBytes(Pid(), 0x3000FFF0, 0).size(), 16u);
}

TEST_F(MemoryAccessE2e, WritesLandInTheGameAndReadBack) {
    EXPECT_TRUE(WriteInt16(Pid(), 0x40F2C9, 70000));
    EXPECT_EQ(ReadBytes(Pid(), 0x40F2C9, 4), (Bytes{0x70, 0x11, 0x34, 0x12}));
    EXPECT_TRUE(WriteInt32(Pid(), 0x10000100, -2));
    EXPECT_EQ(ReadInt32(Pid(), 0x10000100), -2);
    EXPECT_TRUE(WriteText(Pid(), 0x30000100, "\xD0\xF9"));
    EXPECT_EQ(ReadBytes(Pid(), 0x30000100, 3), (Bytes{0xD0, 0xF9, 0x00}));
    EXPECT_TRUE(WriteFloat(Pid(), 0xC0E018, 2.5f));
    EXPECT_EQ(ReadFloat(Pid(), 0xC0E018), 2.5f);
}

TEST_F(MemoryAccessE2e, AnUnmappedAddressGivesTheFailureValues) {
    constexpr Address kNullPage = 0x1000; // never mapped on Windows or Wine
    EXPECT_EQ(ReadInt32(Pid(), kNullPage), -1);
    EXPECT_EQ(ReadInt32(Pid(), kNullPage, 5, true), 5);
    EXPECT_EQ(ReadInt16(Pid(), kNullPage), -1);
    EXPECT_EQ(ReadByte(Pid(), kNullPage, 0), 0);
    EXPECT_EQ(ReadFloat(Pid(), kNullPage), -1.0f);
    EXPECT_TRUE(ReadBytes(Pid(), kNullPage, 4).empty());
    EXPECT_TRUE(ReadBytes(Pid(), kNullPage, 0).empty());
    EXPECT_EQ(ReadRegionText(Pid(), kNullPage), "");
    EXPECT_FALSE(WriteInt32(Pid(), kNullPage, 1));
    EXPECT_FALSE(WriteText(Pid(), kNullPage, "x"));
    // A range that runs off its region into free memory is not tried here:
    // Wine reads the free memory it keeps reserved as zeros and reports
    // success, where Windows fails. The simulated system covers that rule.
}

TEST(MemoryAccessOwnProcessE2e, ProcessIdMinusOneReachesTheProgramsOwnMemory) {
    auto* own = static_cast<std::uint8_t*>(
        VirtualAlloc(reinterpret_cast<void*>(0x20000000), 0x1000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_EQ(own, reinterpret_cast<std::uint8_t*>(0x20000000));
    EXPECT_TRUE(WriteInt32(kOwnProcess, 0x20000010, 0x01020304));
    EXPECT_EQ(own[0x10], 0x04);
    EXPECT_EQ(ReadInt32(kOwnProcess, 0x20000010), 0x01020304);
    VirtualFree(own, 0, MEM_RELEASE);
}

TEST(DosBoxLookupE2e, FindsDosBoxByExeNameInCapitalsAndExactClass) {
    StandInProcess dosbox("dosbox.exe", "class Mainframe\ntitle 44 4F 53 42 6F 78\n");
    WindowHandle window = dosbox.WaitForWindow("Mainframe");
    ASSERT_GT(window, 0);
    EXPECT_EQ(FindGameWindow("DOSBOX.EXE", "Mainframe", ""), window);
    EXPECT_EQ(FindGameWindow("DOSBOX.EXE", "mainframe", ""), -1);
    EXPECT_EQ(FindGameWindow("", "", "'DOSBox'"), window);

    dosbox.Kill();
    EXPECT_EQ(FindGameWindow("dosbox.exe", "Mainframe", ""), -1);
    EXPECT_EQ(WindowProcessId(window), -1);
    EXPECT_EQ(ReadInt32(dosbox.processId(), 0x40F2C9), -1);
}

} // namespace
} // namespace kelvane::e2e
