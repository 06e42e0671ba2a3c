// The output type of an export, parsed from the text the user gave.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/writer_registry.h"

namespace tablorn {

// The writers a type text names and the words that shape their output.
struct OutputType {
  std::vector<const WriterRow*> writers;  // in the order of the rows; empty when the text names none
  bool head = false;                      // TAB: a first line of column names ("HEAD")
  bool ignore = false;                    // INSERT ignore ("IGNORE")
  bool duplicate = false;                 // ON DUPLICATE KEY UPDATE ("DUPL")

  bool operator==(const OutputType&) const = default;
};

// The type text read against the writer rows, letters in any case. Whole
// words of kWholeWord rows are taken first and nothing else is looked for in
// them; the kAnywhere words and HEAD, IGNORE and DUPL are then found
// anywhere in the rest ("tab/head", "INSERTDUPL"). A text naming a runsAlone
// writer runs that one only.
OutputType ParseOutputType(std::string_view text, std::span<const WriterRow> rows);

// Some writer of the type needs the statement run on the open database.
bool ReadsSource(const OutputType& type);

// Every writer of the type reads the whole database and needs no statement.
bool WholeDatabase(const OutputType& type);

// The type texts a user can give, for the message about one that names none.
std::string ValidOutputTypes(std::span<const WriterRow> rows);

}  // namespace tablorn
