// The text the TAB writer gives a field's value, for tests that read rows.
#pragma once

#include <string>

#include "export/locale_text.h"
#include "format/regional_settings.h"
#include "records/field.h"

namespace tablorn::test {

// Under the program's default settings unless others are given.
inline std::string TextOf(const Field& field, const RegionalSettings& regional = RegionalSettings{}) {
  std::string out;
  LocaleTextWriter(regional).Append(out, field);
  return out;
}

}  // namespace tablorn::test
