// The names the writers give the exported columns: identifier forms, made usable and unique.
#pragma once

#include <string>
#include <vector>

#include "export/name_rule.h"
#include "ulib/codepage.h"

namespace tablorn {

// One column's name in the output.
struct OutputName {
  std::string name;
  bool original = false;  // the column's own name, not its identifier form
};

// The names of result columns, in order. Under kIdentifier each is the
// StrFieldName form of the column name; where that form is empty (a name
// without any letter A to Z: Cyrillic, Chinese, digits only) it is the
// original name. Under kOriginal each is the original name. A name that
// an earlier column, or one of `taken`, already has (compared without
// regard to ASCII case, as MySQL compares column names) gets the first
// suffix "_1", "_2", ... that makes it unique and that no other column has
// of its own.
std::vector<OutputName> OutputColumnNames(const std::vector<std::string>& names, NameRule rule,
                                          const CodePage& codePage, const std::vector<std::string>& taken);

}  // namespace tablorn
