// Values turned from their text form into Access's stored bytes: texts, numbers and dates.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mkmdb/column.h"

namespace tablorn::mkmdb {

// Appends the UTF-16LE form of UTF-8 text (characters outside the BMP as
// surrogate pairs) and returns the number of UTF-16 code units appended.
// Throws tablorn::Error on invalid UTF-8.
std::size_t AppendUtf16(std::string_view utf8, std::string& out);

// Writes the stored bytes (FixedSize(column.type) of them) of a value of a
// fixed-size column, given in its text form. Throws tablorn::Error when the
// text is not a valid value of the column.
void EncodeFixed(const Column& column, std::string_view text, std::uint8_t* out);

// Yes/No text: 1/0, -1, true/false, yes/no, on/off (case-insensitive).
bool ParseYesNo(std::string_view text);

// OLE Object text: hexadecimal digits, two per byte, with an optional "0x".
std::string DecodeHex(std::string_view text);

// Days since 1899-12-30 as Access stores a date/time, from
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" (or with a 'T') or "HH:MM[:SS]".
double ParseDateTime(std::string_view text);

}  // namespace tablorn::mkmdb
