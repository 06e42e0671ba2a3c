// Writing lines and warnings to the console.
#include "app/console.h"

namespace tablorn {

void WriteLine(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fwrite("\r\n", 1, 2, stream);
}

void WriteWarning(std::string_view text) {
  std::fputs("Warning: ", stderr);
  WriteLine(stderr, text);
}

}  // namespace tablorn
