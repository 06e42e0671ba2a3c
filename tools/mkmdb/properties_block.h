// The property block (LvProp) of a table's catalog row: its columns' Required, DefaultValue and ValidationRule.
#pragma once

#include <string>
#include <vector>

#include "mkmdb/column.h"

namespace tablorn::mkmdb {

// The block as Access stores it ("MR2\0", a chunk naming the properties,
// one chunk of values per column that has any); an empty block (the
// signature alone) when no column has a property.
std::string PropertiesBlock(const std::vector<Column>& columns);

}  // namespace tablorn::mkmdb
