// Kelvane.exe with the SWD3W trainer open and its walking speed on, which
// writes into the game once a second, while stand-ins of the game are killed
// and replaced by new ones. Every other stand-in holds another release: the
// trainer finds it, refuses it, and must write nothing into it, so all of
// its memory the trainer knows of is filled with a canary that must stay
// whole. The stand-ins of the supported release show that the trainer still
// attaches and writes after each swap.

#include "Soak.h"

#include "Desktop.h"
#include "KelvaneProcess.h"
#include "ProcessFigures.h"
#include "Responsiveness.h"
#include "StandInProcess.h"

#include "memory/RemoteMemory.h"
#include "trainers/swd3/Swd3Window.h"

#include <cstdio>
#include <memory>
#include <string>

namespace kelvane::e2e {

namespace {

using namespace ungated;

constexpr int kSwd3wButton = 1008;
const char* const kLauncherCaption = "轩辕剑系列修改器";
const char* const kTrainerCaption = "轩辕剑叁外传修改器";
const char* const kNoticeCaption = "注意";
const char* const kSupportedStatus = "繁中v2.03DVD";
const char* const kOtherRelease = "v2.02";

constexpr Address kReleaseText = 0x4BDE50;
constexpr Address kBattleState = 0x4E57FA;
constexpr Address kWalkingSpeed = 0x4C3A18;
constexpr int kSpeedShown = 8; // the speed box's first value

// Every fixed address of the trainer's edition lies in the low range; the
// slot areas in the allocation.
constexpr Address kLowCanary = 0x400000;
constexpr std::uint32_t kLowCanarySize = 0x120000;
constexpr Address kSlotArea = 0x30040000;
constexpr std::uint32_t kSlotAreaSize = 0x10000;
constexpr std::uint8_t kCanary = 0xA5;

// How long a refused stand-in lives on once the trainer has refused it:
// more than a tick of the walking speed and of the attach timer.
constexpr DWORD kRefusedDwellMs = 1500;

std::string Header() {
    return "lifetime 3600\n"
           "class SoftstarSwd3\n"
           "title " +
           HexPairs("\xB0\x61\xC1\xD5\xBC\x43\xB0\xD1 \xA5\x7E\xB6\xC7") + "\n" + "alloc " +
           std::string("30040000 10000\n");
}

std::string ReleaseLine(const std::string& release) {
    return BytesLine(kReleaseText, HexPairs(std::string(release.c_str(), release.size() + 1)));
}

// The supported release, out of battle.
std::string SupportedScenario() {
    return Header() + ReleaseLine("v2.03") + BytesLine(kBattleState, "01 00");
}

std::string FillLine(Address address, std::uint32_t size) {
    char line[64];
    std::snprintf(line, sizeof line, "fill %X %X %02X\n", address, size, kCanary);
    return line;
}

std::string OtherReleaseScenario() {
    return Header() + FillLine(kLowCanary, kLowCanarySize) + FillLine(kSlotArea, kSlotAreaSize) +
           ReleaseLine(kOtherRelease);
}

// The first address where the canary is not what the scenario left, or 0.
Address CanaryBreach(ProcessId game) {
    const Bytes low = ReadBytes(game, kLowCanary, kLowCanarySize);
    const Bytes slots = ReadBytes(game, kSlotArea, kSlotAreaSize);
    if (low.size() != kLowCanarySize || slots.size() != kSlotAreaSize)
        return 1; // unreadable: nothing can be said to have stayed whole
    const std::string release(kOtherRelease, std::char_traits<char>::length(kOtherRelease) + 1);
    for (std::uint32_t offset = 0; offset < kLowCanarySize; ++offset) {
        const Address address = kLowCanary + offset;
        const bool inRelease = address >= kReleaseText && address < kReleaseText + release.size();
        const std::uint8_t expected =
            inRelease ? static_cast<std::uint8_t>(release[address - kReleaseText]) : kCanary;
        if (low[offset] != expected)
            return address;
    }
    for (std::uint32_t offset = 0; offset < kSlotAreaSize; ++offset) {
        if (slots[offset] != kCanary)
            return kSlotArea + offset;
    }
    return 0;
}

class Soak {
  public:
    bool Start();
    void Round(int round);
    void Report(const char* when, int round) const;
    int Finish(int rounds) const;

  private:
    bool StartGame(bool supported);
    bool WaitForStatus(const std::string& status, DWORD milliseconds) const;
    std::string StatusShown() const;
    void AwaitFirstNotice() const;
    void DismissNotice() const;
    void Fail(int round, const std::string& what);

    std::unique_ptr<KelvaneProcess> kelvane_;
    std::unique_ptr<StandInProcess> game_;
    std::unique_ptr<ResponsivenessProbe> probe_;
    HWND trainer_ = nullptr;
    int failures_ = 0;
    int refused_ = 0;
    int written_ = 0;
};

bool Soak::StartGame(bool supported) {
    game_.reset(); // killed before its successor starts: the successor takes its place
    game_ = std::make_unique<StandInProcess>("swd3w.exe",
                                             supported ? SupportedScenario() : OtherReleaseScenario());
    return game_->WaitForWindow("SoftstarSwd3") > 0;
}

// In UTF-8, for the log.
std::string Soak::StatusShown() const {
    const std::wstring status = ControlText(trainer_, swd3::kStatusLabel);
    const int length = static_cast<int>(status.size());
    std::string text(static_cast<std::size_t>(length) * 3, '\0');
    text.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, status.data(), length, text.data(), length * 3, nullptr, nullptr)));
    return "\"" + text + "\"";
}

bool Soak::WaitForStatus(const std::string& status, DWORD milliseconds) const {
    return WaitFor(
        [&] {
            DismissNotice();
            return ControlText(trainer_, swd3::kStatusLabel) == Wide(status);
        },
        milliseconds);
}

// The trainer tells of the first release it refuses in a message box, once
// for the life of its window: it is awaited there, so that the time Wine
// takes to show it is told apart from the rounds that follow.
void Soak::AwaitFirstNotice() const {
    const DWORD start = GetTickCount();
    HWND notice = kelvane_->WaitForWindow(kNoticeCaption, 10000);
    std::printf("round 1: the notice of the refused release %s after %lu ms\n",
                notice != nullptr ? "appeared" : "did not appear", GetTickCount() - start);
    DismissNotice();
}

void Soak::DismissNotice() const {
    if (HWND notice = kelvane_->FindWindowWithCaption(kNoticeCaption))
        PostMessageW(notice, WM_COMMAND, IDOK, 0);
}

void Soak::Fail(int round, const std::string& what) {
    ++failures_;
    std::printf("round %d: %s\n", round, what.c_str());
    std::fflush(stdout);
}

bool Soak::Start() {
    kelvane_ = std::make_unique<KelvaneProcess>();
    HWND launcher = kelvane_->WaitForWindow(kLauncherCaption, 20000);
    if (launcher == nullptr) {
        std::puts("the Launcher did not appear");
        return false;
    }
    Click(launcher, kSwd3wButton);
    trainer_ = kelvane_->WaitForWindow(kTrainerCaption, 5000);
    if (trainer_ == nullptr || !StartGame(true) || !WaitForStatus(kSupportedStatus, 5000)) {
        std::puts("the SWD3W trainer did not open or did not attach to the first stand-in");
        return false;
    }
    // Switching the walking speed on walks a step first: the click returns
    // after about a second.
    Click(trainer_, swd3::CheatControl(swd3::kCheatWalkingSpeed));
    if (!WaitFor([&] { return ReadByte(game_->processId(), kWalkingSpeed) == kSpeedShown; }, 5000)) {
        std::puts("the walking speed did not reach the first stand-in");
        return false;
    }
    probe_ = std::make_unique<ResponsivenessProbe>(trainer_);
    return true;
}

// Odd rounds replace the game with another release, even rounds with the
// supported one again.
void Soak::Round(int round) {
    const bool supported = round % 2 == 0;
    probe_->SetRound(round);
    if (!StartGame(supported)) {
        Fail(round, "the stand-in did not start");
        return;
    }
    const ProcessId game = game_->processId();
    if (supported) {
        if (!WaitForStatus(kSupportedStatus, 5000) ||
            !WaitFor([&] { return ReadByte(game, kWalkingSpeed) == kSpeedShown; }, 3000))
            Fail(round,
                 "the trainer did not take up the supported stand-in and write its speed; its status: " +
                     StatusShown());
        else
            ++written_;
        return;
    }
    if (!WaitForStatus(kOtherRelease, 5000)) {
        Fail(round, "the trainer did not find the stand-in of another release; its status: " + StatusShown());
        return;
    }
    if (round == 1)
        AwaitFirstNotice();
    ++refused_;
    Address breach = 0;
    WaitFor([&] { return (breach = CanaryBreach(game)) != 0; }, kRefusedDwellMs);
    if (breach != 0) {
        char what[96];
        std::snprintf(what, sizeof what, "a write reached the refused stand-in at %X", breach);
        Fail(round, what);
    }
}

void Soak::Report(const char* when, int round) const {
    std::printf("%s (round %d): %s\n", when, round, Describe(FiguresOf(kelvane_->process())).c_str());
    std::fflush(stdout);
}

int Soak::Finish(int rounds) const {
    std::printf("rounds %d: %d supported stand-ins written to, %d of another release refused, %d failures\n",
                rounds, written_, refused_, failures_);
    std::printf(
        "responsiveness: %ld round-trips, p50 %.1f ms, p99 %.1f ms, longest %.1f ms, %ld of 100 ms or "
        "longer\n",
        probe_->roundTrips(), probe_->PercentileMs(0.5), probe_->PercentileMs(0.99), probe_->longestMs(),
        probe_->slowRoundTrips());
    const bool responsive = probe_->slowRoundTrips() == 0;
    return failures_ == 0 && responsive ? 0 : 1;
}

} // namespace

int RunSoak(int rounds) {
    Soak soak;
    if (!soak.Start())
        return 1;
    soak.Report("first", 0);
    for (int round = 1; round <= rounds; ++round) {
        soak.Round(round);
        if (round == rounds / 2)
            soak.Report("middle", round);
        else if (round % 50 == 0 && round != rounds)
            soak.Report("at", round);
    }
    soak.Report("last", rounds);
    return soak.Finish(rounds);
}

} // namespace kelvane::e2e
