#pragma once

#include <chrono>
#include <cstdint>

namespace tablorn {

// One self-overwriting line on standard error while a long export runs
// (rows read, rows per second), erased when the export ends. Shown only when
// standard error is a terminal and the export has run for over a second.
class TProgress {
 public:
  void Start();
  // Called for every row read; looks at the clock every few thousand rows.
  void Row() {
    if ((++FRows & 0xFFF) == 0 && FEnabled) Update();
  }
  // Erases the line if it was shown.
  void Finish();

 private:
  void Update();

  using Clock = std::chrono::steady_clock;
  bool FEnabled = false;
  bool FShown = false;
  uint64_t FRows = 0;
  Clock::time_point FStart;
  Clock::time_point FLast;
};

}  // namespace tablorn
