// The properties of a table and its columns, read from their catalog entry.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "access/text_decoder.h"

namespace tablorn::access::detail {

// The properties of one object (a table or one of its columns) that the
// reader reports.
struct ObjectProperties {
  std::string format;
  std::string expression;
  std::string defaultValue;    // the DefaultValue property: an Access expression
  std::string validationRule;  // the ValidationRule property
  bool required = false;
  int resultType = -1;  // calculated columns: the type code of the stored result
};

// Decodes a property block (the LvProp value of a catalog entry): one map
// per object, keyed by the object's name (the column name; "" for the
// table itself). Damaged blocks end the decoding quietly: properties only
// describe, they never change a value.
std::map<std::string, ObjectProperties> ReadProperties(std::string_view block, TextDecoder& names);

}  // namespace tablorn::access::detail
