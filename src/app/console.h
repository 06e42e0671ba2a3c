// Lines and warnings written to the console, each ended with CR LF.
#pragma once

#include <cstdio>
#include <string_view>

namespace tablorn {

// Writes the text and CR LF. The console uses the system's code page, so the
// bytes pass unchanged.
void WriteLine(std::FILE* stream, std::string_view text);

// A mistake that does not stop the run: one line "Warning: " + text on
// standard error. It changes neither the output nor the exit code.
void WriteWarning(std::string_view text);

}  // namespace tablorn
