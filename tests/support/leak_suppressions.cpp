// Test programs that load the real drivers use the program's suppressions.
#include "app/foreign_leaks.h"

extern "C" const char* __lsan_default_suppressions() { return tablorn::kForeignLeakSuppressions; }
