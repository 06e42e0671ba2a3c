// The bare name of a file, as the banner names the program.
#pragma once

#include <string>
#include <string_view>

namespace tablorn {

// A path reduced to the bare file name without its last extension; "\",
// "/" and ":" end a directory part.
std::string ExtractFName(std::string_view FileName);

}  // namespace tablorn
