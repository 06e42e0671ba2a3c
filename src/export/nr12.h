// The value of the nr12 column shortened to at most 12 letters and digits.
#pragma once

#include <string>
#include <string_view>

#include "ulib/codepage.h"

namespace tablorn {

// The value of the nr12 column shortened to at most 12 letters and digits:
// its identifier form when that is short enough, else built from the
// identifier forms of its first and last blank-separated words.
std::string ShortenNr12(std::string_view text, const CodePage& codePage);

}  // namespace tablorn
