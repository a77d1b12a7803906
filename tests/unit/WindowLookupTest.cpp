/*
 * Drives the window and process lookups against the simulated system, which sim::Reset clears
 * before each test; a window added later sits higher in the Z order. FindGameWindow takes an exe
 * name, a window class and a title fragment, skipping any empty one, and returns the matching
 * handle, -1 when nothing matches, or 0 when all three are empty. The simulator's counters show
 * how many windows, process names and snapshots each lookup asks for, which the last test uses to
 * bound the cost of a detection tick.
 */
#include "memory/WindowLookup.h"

#include "system/sim/SimSystem.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

class WindowLookupTest : public ::testing::Test {
  protected:
    void SetUp() override { sim::Reset(); }

    WindowHandle Window(std::uint32_t process, const std::string& className, const std::string& title,
                        bool visible = true) {
        return sim::AddWindow({process, process + 1, className, title, visible});
    }
};

// With all three criteria empty, neither a window enumeration nor a process snapshot is taken.
TEST_F(WindowLookupTest, AllCriteriaEmptyReturnsZeroWithoutLooking) {
    Window(sim::StartProcess("dosbox.exe"), "Mainframe", "DOSBox");
    EXPECT_EQ(FindGameWindow("", "", ""), 0);
    EXPECT_EQ(sim::WindowEnumerationCount(), 0u);
    EXPECT_EQ(sim::ProcessSnapshotCount(), 0u);
}

// The other.exe window is added last, so it lies above DOSBox's with the same class and title;
// only the exe name tells them apart. That name must be the whole file name, compared without
// case, while the class is compared with case.
TEST_F(WindowLookupTest, ExeNameIgnoresCaseButClassDoesNot) {
    std::uint32_t dosbox = sim::StartProcess("dosbox.exe");
    WindowHandle mainframe = Window(dosbox, "Mainframe", "DOSBox 0.74");
    Window(sim::StartProcess("other.exe"), "Mainframe", "DOSBox 0.74"); // on top, wrong process
    EXPECT_EQ(FindGameWindow("DOSBOX.EXE", "Mainframe", ""), mainframe);
    EXPECT_EQ(FindGameWindow("DOSBOX.EXE", "mainframe", ""), -1);
    EXPECT_EQ(FindGameWindow("dosbox", "Mainframe", ""), -1);
}

// The two processes share the name in different case; the first has no window of the class, so the
// lookup must go on to the second.
TEST_F(WindowLookupTest, EveryProcessWithTheExeNameIsTried) {
    std::uint32_t first = sim::StartProcess("dosbox.exe");
    std::uint32_t second = sim::StartProcess("DOSBox.exe");
    Window(first, "Console", "");
    WindowHandle game = Window(second, "Mainframe", "");
    EXPECT_EQ(FindGameWindow("dosbox.exe", "Mainframe", ""), game);
}

// Both windows match, and the one added later, being higher, is returned.
TEST_F(WindowLookupTest, TheWindowHighestInTheZOrderWins) {
    std::uint32_t game = sim::StartProcess("swd4.exe");
    Window(game, "SWD4", "lower");
    WindowHandle upper = Window(game, "SWD4", "upper");
    EXPECT_EQ(FindGameWindow("", "SWD4", ""), upper);
}

// A quote marks an end of the title: 'SWD4' must be the whole title, 'SWD4 a prefix, SWD4' a
// suffix, and a fragment without quotes may sit anywhere. Each row's window is removed afterwards,
// so rows cannot see each other's windows.
TEST_F(WindowLookupTest, TitleFragmentMatchesInsideTheQuotedTitle) {
    std::uint32_t game = sim::StartProcess("swd4.exe");
    struct Case {
        const char* title;
        const char* fragment;
        bool found;
    };
    const Case cases[] = {
        {"SWD4", "SWD4", true},
        {"SWD4 Demo", "SWD4", true},
        {"My SWD4", "SWD4", true},
        {"SWD4", "'SWD4'", true},
        {"SWD4 Demo", "'SWD4'", false},
        {"My SWD4", "'SWD4'", false},
        {"SWD4 Demo", "'SWD4", true},
        {"My SWD4", "'SWD4", false},
        {"My SWD4", "SWD4'", true},
        {"swd4", "SWD4", false},
        {"\xAB\x61\xBE\x43\xBC\x43", "\xBE\x43", true}, // BIG5 bytes, compared byte for byte
    };
    for (const Case& c : cases) {
        WindowHandle window = Window(game, "SWD4", c.title);
        EXPECT_EQ(FindGameWindow("", "", c.fragment), c.found ? window : -1)
            << c.title << " / " << c.fragment;
        sim::RemoveWindow(window);
    }
}

// An invisible window is neither found nor listed.
TEST_F(WindowLookupTest, HiddenWindowsAreNeverFound) {
    std::uint32_t game = sim::StartProcess("swd5.exe");
    Window(game, "Swd5", "hidden", false);
    EXPECT_EQ(FindGameWindow("", "Swd5", ""), -1);
    EXPECT_TRUE(ListVisibleWindows().empty());
}

TEST_F(WindowLookupTest, ListVisibleWindowsReportsClassesInZOrder) {
    std::uint32_t game = sim::StartProcess("swd3.exe");
    // The list runs from the top down, so upper comes first; its 300-character title does not
    // affect what is listed.
    WindowHandle lower = sim::AddWindow({game, 7, "SoftstarSwd3", "a", true});
    sim::AddWindow({game, 8, "Hidden", "b", false});
    WindowHandle upper = sim::AddWindow({game, 9, "Tip", std::string(300, 'x'), true});
    std::vector<WindowEntry> windows = ListVisibleWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].window, upper);
    EXPECT_EQ(windows[0].className, "Tip");
    EXPECT_EQ(windows[1].window, lower);
    EXPECT_EQ(windows[1].className, "SoftstarSwd3");
    EXPECT_TRUE(ListVisibleWindows().size() == 2u); // nothing is left over between calls
}

TEST_F(WindowLookupTest, ListProcessesSkipsTheIdleProcessAndFillsPathsOnRequest) {
    // The 40 is the parent process id, checked below. The list leaves out the idle process and
    // puts the program itself first, then the game. Module paths are filled only on request, here
    // with the game's exe path, and a failed snapshot gives an empty list.
    std::uint32_t game = sim::StartProcess("swdcf.exe", 40);
    sim::SetModules(game, {{"C:\\Games\\SWDCF\\swdcf.exe"}, {"C:\\Windows\\ntdll.dll"}});
    std::vector<ProcessEntry> withoutPaths = ListProcesses(false);
    ASSERT_EQ(withoutPaths.size(), 2u); // the program itself and the game
    for (const ProcessEntry& entry : withoutPaths) {
        EXPECT_NE(entry.processId, 0u);
        EXPECT_TRUE(entry.modulePath.empty());
    }
    std::vector<ProcessEntry> withPaths = ListProcesses(true);
    EXPECT_EQ(withPaths[1].processId, game);
    EXPECT_EQ(withPaths[1].parentProcessId, 40u);
    EXPECT_EQ(withPaths[1].exeName, "swdcf.exe");
    EXPECT_EQ(withPaths[1].modulePath, "C:\\Games\\SWDCF\\swdcf.exe");

    sim::SetProcessSnapshotFails(true);
    EXPECT_TRUE(ListProcesses(false).empty());
}

// While a process runs, the simulator gives it a path under C:\Games; once it ends, its modules
// cannot be listed and the path is empty.
TEST_F(WindowLookupTest, ModulePathIsEmptyWhenTheModulesCannotBeListed) {
    std::uint32_t game = sim::StartProcess("swd5.exe");
    EXPECT_EQ(ModulePathOfProcess(game), "C:\\Games\\swd5.exe");
    sim::EndProcess(game);
    EXPECT_EQ(ModulePathOfProcess(game), "");
}

// A window whose process has ended reports -1 as its owner and is no longer found.
TEST_F(WindowLookupTest, WindowProcessIdIsMinusOneForAWindowThatIsGone) {
    std::uint32_t game = sim::StartProcess("swd5.exe");
    WindowHandle window = Window(game, "Swd5", "");
    EXPECT_EQ(WindowProcessId(window), static_cast<ProcessId>(game));
    sim::EndProcess(game);
    EXPECT_EQ(WindowProcessId(window), -1);
    EXPECT_EQ(FindGameWindow("", "Swd5", ""), -1);
}

// When process names cannot be asked, an exe criterion fails every window, while a lookup without
// one still finds a window (a positive handle).
TEST_F(WindowLookupTest, AnExeNameThatCannotBeAskedIsTreatedAsAbsent) {
    Window(sim::StartProcess("dosbox.exe"), "Mainframe", "");
    sim::SetProcessNameQueryFails(true);
    EXPECT_EQ(FindGameWindow("dosbox.exe", "Mainframe", ""), -1);
    EXPECT_GT(FindGameWindow("", "Mainframe", ""), 0);
}

// Of a busy desktop only the windows of the class sought are asked their
// title and owner, only the process of a window that passes the class and
// title tests is asked for its exe name, and no snapshot of every process is
// taken: what a detection tick costs while DOSBox is shown.
TEST_F(WindowLookupTest, OnlyCandidateWindowsAreAskedTheirTitleOwnerAndExeName) {
    // Twenty windows of another class act as noise that must cost no title, owner or name query.
    for (int i = 0; i < 20; ++i)
        Window(sim::StartProcess("app.exe"), "Window", "title");
    Window(sim::StartProcess("notepad.exe"), "Mainframe", "not DOSBox");
    const WindowHandle dosbox = Window(sim::StartProcess("dosbox.exe"), "Mainframe", "DOSBox");
    const std::vector<WindowEntry> windows = ListVisibleWindows();
    // This overload uses the list it is given. In the first call DOSBox's window is topmost and
    // has no title test, so only its owner and exe name are asked. In the second call DOSBox fails
    // the title test, so the notepad window is tried: its title contains "not", so its owner and
    // exe name are asked, and notepad.exe fails.
    EXPECT_EQ(FindGameWindow(windows, "dosbox.exe", "Mainframe", ""), dosbox);
    EXPECT_EQ(FindGameWindow(windows, "dosbox.exe", "Mainframe", "not"), -1);
    EXPECT_EQ(sim::ProcessNameQueryCount(), 2u); // DOSBox's process, then the other Mainframe window's
    EXPECT_EQ(sim::WindowDetailQueryCount(), 4u); // DOSBox's owner; its title, the other's title and owner
    EXPECT_EQ(sim::ProcessSnapshotCount(), 0u);
}

} // namespace
} // namespace kelvane
