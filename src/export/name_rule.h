// How the writers name the exported columns: identifier forms, or the names as Access has them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tablorn {

enum class NameRule : uint8_t {
  kIdentifier,  // the identifier form (letters and digits), the original where that is empty
  kOriginal,    // the column's own name, backquoted in SQL where MySQL needs it
};

// The rule of the text of --names: "identifier" or "original", in any letter
// case. Any other text throws a run error naming it, so that the export
// fails before anything is written.
NameRule ParseNameRule(std::string_view text);

}  // namespace tablorn
