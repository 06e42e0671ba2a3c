// The progress line on standard error while a long export runs.
#pragma once

#include <chrono>
#include <cstdint>

namespace tablorn {

// One self-overwriting line on standard error while a long export runs
// (rows read, rows per second), erased when the export ends. Shown only when
// standard error is a terminal and the export has run for over a second.
// Until Start is called it shows nothing.
class TProgress {
 public:
  void Start();
  // Called for every row read; looks at the clock every few thousand rows.
  void Row() {
    if ((++rows_ & 0xFFF) == 0 && enabled_) Update();
  }
  // Erases the line if it was shown.
  void Finish();

 private:
  void Update();

  using Clock = std::chrono::steady_clock;
  bool enabled_ = false;
  bool shown_ = false;
  uint64_t rows_ = 0;
  Clock::time_point start_;
  Clock::time_point last_;
};

}  // namespace tablorn
