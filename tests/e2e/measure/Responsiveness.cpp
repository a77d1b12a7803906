/*
 * Measures how quickly a window's thread answers. The constructor starts a thread that runs Run,
 * which sends the window WM_NULL with a 10 s timeout, times the round trip, records it, and pauses
 * 20 ms before the next send. The counters and the longest time are atomics. Each time is also
 * appended under timesLock_, so PercentileMs can copy the list from another thread. The destructor
 * sets stop_ and joins, so it can block for up to one pending send plus the pause.
 */
#include "Responsiveness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelvane::e2e {

namespace {

constexpr long long kSlowMicroseconds = 100000;
// Long enough to see how long a slow answer really takes.
constexpr UINT kGiveUpMs = 10000;
constexpr DWORD kPauseMs = 20;

long long Microseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // Multiplies before dividing; for example, 50,000 ticks at 10 MHz give 5000 µs.
    return (to.QuadPart - from.QuadPart) * 1000000 / frequency.QuadPart;
}

} // namespace

// thread_ is the last member, so every field Run touches is already built when the thread starts.
ResponsivenessProbe::ResponsivenessProbe(HWND window) : thread_([this, window] { Run(window); }) {}

ResponsivenessProbe::~ResponsivenessProbe() {
    stop_ = true;
    thread_.join();
}

void ResponsivenessProbe::Run(HWND window) {
    while (!stop_) {
        LARGE_INTEGER sent;
        LARGE_INTEGER answered;
        DWORD_PTR result = 0;
        // The round is taken before sending, so a slow line can show both the round it began in
        // and the round current when it ended.
        const int round = round_;
        QueryPerformanceCounter(&sent);
        const bool answeredInTime =
            SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kGiveUpMs, &result) != 0;
        QueryPerformanceCounter(&answered);
        // A send that failed because the window is gone ends the thread; the destructor still
        // joins it.
        if (!answeredInTime && !IsWindow(window))
            return;
        const long long took = Microseconds(sent, answered);
        ++roundTrips_;
        if (!answeredInTime || took >= kSlowMicroseconds) {
            ++slowRoundTrips_;
            std::printf("round %d: a round-trip of %.1f ms%s, sent in round %d\n", round_.load(),
                        static_cast<double>(took) / 1000.0, answeredInTime ? "" : " without an answer",
                        round);
            std::fflush(stdout);
        }
        {
            std::lock_guard guard(timesLock_);
            microseconds_.push_back(took);
        }
        // A plain check followed by a store is enough here, because only this thread writes
        // longestMicroseconds_.
        if (took > longestMicroseconds_)
            longestMicroseconds_ = took;
        Sleep(kPauseMs);
    }
}

double ResponsivenessProbe::PercentileMs(double share) const {
    std::vector<long long> times;
    {
        std::lock_guard guard(timesLock_);
        times = microseconds_;
    }
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    // Nearest rank: a share of 0.99 over 200 times gives rank 198, which is index 197. The rank is
    // clamped to the range 1 to the count, so a share of 0 returns the smallest time.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(times.size())));
    return static_cast<double>(times[std::min(times.size(), std::max<std::size_t>(rank, 1)) - 1]) / 1000.0;
}

} // namespace kelvane::e2e
