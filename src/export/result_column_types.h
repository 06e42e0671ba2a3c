// The MySQL column types of a result set's columns, from the kinds the record source gives.
#pragma once

#include <string>

#include "records/field.h"

namespace tablorn {

// The type that holds every value the INSERT writer writes for a field of
// this kind: the route's numbers are doubles (Single, Currency and Decimal
// included), its dates may have milliseconds, its texts are at most the
// field's size in bytes. `blob`: TEXT or BLOB, which a key needs a prefix of.
struct ResultColumnType {
  std::string name;
  bool blob = false;
};

ResultColumnType MySqlTypeOfField(const Field& field);

}  // namespace tablorn
