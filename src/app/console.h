#pragma once

#include <cstdio>
#include <string_view>

namespace tablorn {

// Writes the text and CR LF. The console uses the system's code page, so the
// bytes pass unchanged.
void WriteLine(std::FILE* stream, std::string_view text);

}  // namespace tablorn
