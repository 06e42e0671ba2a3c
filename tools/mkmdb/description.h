// Database descriptions: the text form that mkmdb turns into an Access file.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

#include "mkmdb/table_writer.h"

namespace tablorn::mkmdb {

// What WriteDescription wrote.
struct WriteSummary {
  std::uint64_t tables = 0;
  std::uint64_t rows = 0;
};

// Reads a database description (format in README.md) and writes the
// database to path. Throws tablorn::Error naming the line of a fault; no
// file is left behind then.
WriteSummary WriteDescription(std::istream& description, const std::string& path);

// One field in description form: backslash, TAB, LF and CR escaped, a
// leading '#' escaped; NULL as \N.
std::string EscapeField(FieldText value);

// One row line (without the line end): escaped fields joined by TABs.
// An empty value of a one-column table is written \e so the line is not
// blank.
std::string FormatRow(std::span<const FieldText> values);

}  // namespace tablorn::mkmdb
