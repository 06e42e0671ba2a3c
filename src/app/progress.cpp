#include "app/progress.h"

#include <unistd.h>

#include <cstdio>

namespace tablorn {

void TProgress::Start() {
  FEnabled = ::isatty(STDERR_FILENO) == 1;
  FShown = false;
  FRows = 0;
  FStart = FLast = Clock::now();
}

void TProgress::Update() {
  const Clock::time_point now = Clock::now();
  if (now - FStart < std::chrono::seconds(1) || now - FLast < std::chrono::milliseconds(250)) return;
  FLast = now;
  const double seconds = std::chrono::duration<double>(now - FStart).count();
  std::fprintf(stderr, "\r%llu rows read, %.0f rows/s\x1b[K", static_cast<unsigned long long>(FRows),
               static_cast<double>(FRows) / seconds);
  std::fflush(stderr);
  FShown = true;
}

void TProgress::Finish() {
  if (!FShown) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  FShown = false;
}

}  // namespace tablorn
