// A field's value on the current row, typed: what every writer renders.
#pragma once

#include <cstdint>
#include <string_view>

#include "format/date_time.h"

namespace tablorn {

// What a value is. A route stores each field kind in one form (row_layout.h);
// the value says which, so that writers render numbers, truth values and
// dates themselves instead of reading them back from a text.
enum class ValueType : uint8_t {
  kNull,      // NULL, and every field while there is no current row
  kEmpty,     // present but without content (a driver's empty answer)
  kInteger,   // whole numbers of every width
  kDouble,    // Single, Double, and Currency as the ODBC route delivers it
  kCurrency,  // Currency exactly, as the engine computes it: `integer` ten-thousandths
  kBoolean,
  kDateTime,  // days since 1899-12-30; the field's kind says date, time or both
  kText,      // text in the system's code page (GUIDs and Decimals written out)
  kBytes,     // binary data
};

// A small value handed out by copy; `bytes` points into the current row and
// is valid until the next row is built.
struct FieldValue {
  ValueType type = ValueType::kNull;
  bool boolean = false;
  int64_t integer = 0;     // kInteger; kCurrency in ten-thousandths
  double real = 0;         // kDouble; kDateTime as a TDateTime
  std::string_view bytes;  // kText, kBytes

  bool IsNull() const { return type == ValueType::kNull; }
  // True when the value has no text at all: NULL, empty, or no bytes.
  bool IsBlank() const {
    return type == ValueType::kNull || type == ValueType::kEmpty ||
           ((type == ValueType::kText || type == ValueType::kBytes) && bytes.empty());
  }
  TDateTime DateTime() const { return real; }
};

}  // namespace tablorn
