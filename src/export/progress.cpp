// Showing, updating and erasing the progress line.
#include "export/progress.h"

#include <unistd.h>

#include <cstdio>

namespace tablorn {

void TProgress::Start() {
  enabled_ = ::isatty(STDERR_FILENO) == 1;
  shown_ = false;
  rows_ = 0;
  start_ = last_ = Clock::now();
}

void TProgress::Update() {
  const Clock::time_point now = Clock::now();
  if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(250)) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  std::fprintf(stderr, "\r%llu rows read, %.0f rows/s\x1b[K", static_cast<unsigned long long>(rows_),
               static_cast<double>(rows_) / seconds);
  std::fflush(stderr);
  shown_ = true;
}

void TProgress::Finish() {
  if (!shown_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

}  // namespace tablorn
