// The bare name of a file, as the banner names the program.
#include "app/file_name.h"

namespace tablorn {

std::string ExtractFName(std::string_view FileName) {
  const size_t slash = FileName.find_last_of("\\/:");
  std::string_view name = slash == std::string_view::npos ? FileName : FileName.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace tablorn
