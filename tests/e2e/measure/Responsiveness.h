#pragma once

// How quickly a window's thread answers: a thread of its own sends the window
// an empty message over and over and keeps the longest round-trip.

#include <windows.h>

#include <atomic>
#include <thread>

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
    std::thread thread_;
};

} // namespace kelvane::e2e
