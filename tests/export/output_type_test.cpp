// The output type text read into writers and modifiers.
#include "export/output_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablorn {
namespace {

void Ignored(const WriterContext&) {}

// The words of the writers the text names, then its modifiers.
std::string Read(std::string_view text, std::span<const WriterRow> rows) {
  const OutputType type = ParseOutputType(text, rows);
  std::string read;
  for (const WriterRow* writer : type.writers) read.append(writer->word).append(" ");
  read += type.head ? "h" : "-";
  read += type.ignore ? "i" : "-";
  read += type.duplicate ? "d" : "-";
  return read;
}

TEST(OutputType, EveryTextKeepsItsMeaning) {
  const struct {
    const char* text;
    const char* read;
  } cases[] = {
      {"TAB/HEAD", "TAB h--"},
      {"tab/head", "TAB h--"},
      {"TABHEAD", "TAB h--"},
      {"TAB", "TAB ---"},
      {"xTabx", "TAB ---"},
      {"Insert Ignore", "INSERT -i-"},
      {"INSERTIGNore", "INSERT -i-"},
      {"INSERTDUPL", "INSERT --d"},
      {"insert duplicate", "INSERT --d"},
      {"INSERT IGNORE DUPL", "INSERT -id"},
      // Both writers, TAB first whatever the order of the words.
      {"INSERT TAB", "TAB INSERT ---"},
      {"tabinsert/head", "TAB INSERT h--"},
      // APPEND runs alone.
      {"APPEND", "APPEND ---"},
      {"TAB INSERT APPEND", "APPEND ---"},
      {"appendix", "APPEND ---"},
      // The words of the first writers are still found inside longer words;
      // the later ones only as whole words.
      {"xTablesx", "TAB ---"},
      {"TABLES", "TABLES ---"},
      {"tables", "TABLES ---"},
      {"dump", "DUMP ---"},
      {"DUMPING", "---"},
      {"TAB DUMP", "DUMP ---"},
      {"create insert", "CREATE INSERT ---"},
      {"CREATE/INSERT DUPL", "CREATE INSERT --d"},
      {"", "---"},
      {"HEAD", "h--"},
      {"T A B", "---"},
      // CSV is a whole word and runs alone; APPEND, an older word, wins.
      {"CSV", "CSV ---"},
      {"csv/head", "CSV h--"},
      {"TAB,INSERT Csv", "CSV ---"},
      {"APPEND CSV", "APPEND ---"},
      {"CSVX", "---"},
      {"xcsv", "---"},
      {"TABCSV", "TAB ---"},
      {"INSERTCSV", "INSERT ---"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.text, WriterRegistry()), c.read) << c.text;
}

TEST(OutputType, WholeWordsNameTheirWriterOnly) {
  // A registry with two writers named by whole words, as later types are.
  const WriterRow rows[] = {
      {"TAB", WordMatch::kAnywhere, "TAB", Ignored, true, false},
      {"TABLES", WordMatch::kWholeWord, "TABLES", Ignored, true, false},
      {"MYSQL", WordMatch::kWholeWord, "MYSQL", Ignored, false, true},
  };
  const struct {
    const char* text;
    const char* read;
  } cases[] = {
      {"TABLES", "TABLES ---"},
      {"tables/head", "TABLES h--"},
      {"TABLES TAB", "TAB TABLES ---"},
      // Not a whole word: the older word is found inside it.
      {"TABLESX", "TAB ---"},
      {"TAB_TABLES", "TAB TABLES ---"},
      // A writer that runs alone.
      {"MySql,tables", "MYSQL ---"},
      {"MYSQL/head", "MYSQL h--"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.text, rows), c.read) << c.text;
}

TEST(OutputType, ReadsSourceAndTheValidTypes) {
  EXPECT_TRUE(ReadsSource(ParseOutputType("TAB", WriterRegistry())));
  EXPECT_FALSE(ReadsSource(ParseOutputType("TAB APPEND", WriterRegistry())));
  EXPECT_FALSE(ReadsSource(ParseOutputType("none", WriterRegistry())));
  EXPECT_EQ(ValidOutputTypes(WriterRegistry()),
            "TAB, TAB/HEAD, CREATE, INSERT, INSERT IGNORE, INSERT DUPLICATE, APPEND, DUMP, TABLES, MYSQL, CSV");
  EXPECT_TRUE(ReadsSource(ParseOutputType("CSV", WriterRegistry())));
}

}  // namespace
}  // namespace tablorn
