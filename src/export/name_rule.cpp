// Reading the column name rule.
#include "export/name_rule.h"

#include <string>

#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {

NameRule ParseNameRule(std::string_view text) {
  if (SameTextAscii(text, "identifier")) return NameRule::kIdentifier;
  if (SameTextAscii(text, "original")) return NameRule::kOriginal;
  throw Error("Option names: \"" + std::string(text) + "\" is no rule for column names: give identifier or original",
              ErrorKind::kRunError);
}

}  // namespace tablorn
