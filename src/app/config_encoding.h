// A configuration file saved as UTF-16, read in the locale's character set.
#pragma once

#include <string>

namespace tablorn {

// The text of a configuration file in `charset` (an iconv name, the
// locale's): text that begins with a UTF-16 byte order mark (little- or
// big-endian, as editors on Windows save "Unicode" files) is converted;
// any other text is returned as it is. Throws a run error naming the file,
// the encoding and the line when the UTF-16 is broken or holds a character
// that `charset` lacks.
std::string ConfigTextInCharset(const std::string& fileName, std::string text, const std::string& charset);

}  // namespace tablorn
