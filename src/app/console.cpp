// Writing lines and warnings to the console.
#include "app/console.h"

#include <string>

namespace tablorn {

void WriteLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fwrite("\r\n", 1, 2, stream);
}

void WriteWarning(std::string_view text) {
  // One write for the whole line: standard error has no buffer, and a file
  // of many mistakes gives many warnings.
  std::string line;
  line.reserve(text.size() + 11);
  line.append("Warning: ").append(text).append("\r\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace tablorn
