// Field names compared without regard to case, as the user's locale folds letters.
#pragma once

#include <string_view>

#include "ulib/codepage.h"

namespace tablorn {

// Field names compared without regard to case, as the user's locale folds
// letters (whole UTF-8 characters in UTF-8 mode, bytes otherwise).
bool SameFieldName(std::string_view a, std::string_view b, TextMode mode);

}  // namespace tablorn
