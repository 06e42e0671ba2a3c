// The output writers: what every writer is given and the table of writers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace tablorn {

class LineSink;
class RecordSource;
class TProgress;
struct ExportPlan;
struct RegionalSettings;

// The export's database for the writers that read it whole themselves
// (DUMP, TABLES): where it is, and where their warnings go.
struct DatabaseAccess {
  std::string_view path;
  std::string_view password;
  // One warning line on standard error; the run goes on.
  std::function<void(std::string_view)> warn;
};

// What every writer is given for one export.
struct WriterContext {
  RecordSource* source;  // open, at its first row; null when no writer of the export reads one
  const ExportPlan& plan;
  LineSink& out;
  TProgress& progress;
  const RegionalSettings& regional;
  const DatabaseAccess* database;  // null where no database is named
};

using WriterFunction = void (*)(const WriterContext& context);

// How a writer's type word is found in the type text, letter case aside.
enum class WordMatch : uint8_t {
  // Anywhere, even inside another word ("TABHEAD", "INSERTIGNore"): the
  // words the program has always read so.
  kAnywhere,
  // Only as a whole word between non-alphanumeric characters. Such a word
  // is taken out of the text before the kAnywhere words are looked for, so
  // that "TABLES" can name a writer of its own without running TAB.
  kWholeWord,
};

// One output writer.
struct WriterRow {
  std::string_view word;  // the type word that names it
  WordMatch match;
  std::string_view forms;  // the type texts that name it, for the message about a type that names none
  WriterFunction run;
  bool readsSource;  // needs the statement run on the open database
  bool runsAlone;    // when named, the only writer of the export
  // Reads the whole database itself and needs no statement: an export of
  // this writer runs without Sql=.
  bool wholeDatabase = false;
};

// Every writer, in the order they run when a type names several.
std::span<const WriterRow> WriterRegistry();

}  // namespace tablorn
