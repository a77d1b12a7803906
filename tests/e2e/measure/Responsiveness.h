#pragma once

// How quickly a window's thread answers: a thread of its own sends the window
// an empty message over and over and keeps every round-trip's time.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvane::e2e {

class ResponsivenessProbe {
  public:
    explicit ResponsivenessProbe(HWND window);
    ~ResponsivenessProbe();
    ResponsivenessProbe(const ResponsivenessProbe&) = delete;
    ResponsivenessProbe& operator=(const ResponsivenessProbe&) = delete;

    double longestMs() const { return static_cast<double>(longestMicroseconds_.load()) / 1000.0; }
    long roundTrips() const { return roundTrips_.load(); }
    long slowRoundTrips() const { return slowRoundTrips_.load(); } // 100 ms or longer, or no answer
    // The round-trip time that the given share (0.5, 0.99) of round-trips
    // took no longer than, in ms; 0 before the first.
    double PercentileMs(double share) const;
    // Each slow round-trip is printed as it happens, with the rounds of the
    // soak it began and ended in.
    void SetRound(int round) { round_ = round; }

  private:
    void Run(HWND window);

    std::atomic<bool> stop_{false};
    std::atomic<long long> longestMicroseconds_{0};
    std::atomic<long> roundTrips_{0};
    std::atomic<long> slowRoundTrips_{0};
    std::atomic<int> round_{0};
    mutable std::mutex timesLock_;
    std::vector<long long> microseconds_;
    std::thread thread_;
};

} // namespace kelvane::e2e
