// Exports of a table whose pages lost rows: the run fails and leaves no output behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "access/database.h"
#include "access/fixture_db.h"
#include "access/page_rows.h"
#include "export_test_support.h"

namespace tablorn::test {
namespace {

TEST(DamagedTableRun, ExportsFailWithoutOutputAndEarlyStopsReadOn) {
  TempDir dir;
  const std::string path = dir.File("db.mdb");
  WriteMdb(PagedTables(), path);
  const std::string whole = ReadFile(path);
  const access::TableDef t = access::Database(path).Table("T");
  const std::uint32_t victim = DataPagesOf(whole, t)[1];
  const unsigned onVictim = access::detail::RowCountOf(
      reinterpret_cast<const std::uint8_t*>(whole.data()) + victim * 4096, access::kJet4Layout);

  struct Damage {
    const char* what;
    std::string bytes;
    std::string message;
  };
  std::string zeroed = whole;
  std::fill_n(zeroed.begin() + victim * 4096, 4096, '\0');
  std::string counted = whole;
  SetRecordedRowCount(counted, t, 50);
  const Damage damages[] = {
      {"a data page zeroed", zeroed,
       "\"db.mdb\": table \"T\" is damaged: its definition records 40 rows, its data pages hold " +
           std::to_string(40 - onVictim) + "; page " + std::to_string(victim) +
           " of its usage map is empty (all its bytes are zero), not one of its data pages"},
      {"a row count above the rows", counted,
       "\"db.mdb\": table \"T\" is damaged: its definition records 50 rows, its data pages hold 40"},
  };
  // The direct read, the engine's table scan (a filter, a sort), a join
  // through a lookup, the whole-database dump and the table list.
  const std::vector<std::vector<std::string>> failing = {
      {"--sql=SELECT * FROM T"},
      {"--sql=SELECT Name FROM T WHERE Id > 0", "--type=CSV"},
      {"--sql=SELECT TOP 2 * FROM T ORDER BY Name", "--type=INSERT", "--table=t"},
      {"--sql=SELECT U.Id, T.Name FROM U INNER JOIN T ON T.Id = U.Id"},
      {"--type=DUMP"},
      {"--type=TABLES"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    WriteFile(path, d.bytes);
    for (std::vector<std::string> args : failing) {
      SCOPED_TRACE(args[0]);
      args.insert(args.end(), {"--output=out.txt", "db.mdb"});
      const ProgramResult r = RunTablorn(args, "C", dir.Path());
      EXPECT_EQ(r.exitCode, 2);
      EXPECT_EQ(r.out, "");
      const std::vector<std::string> err = ErrLines(r);
      EXPECT_EQ(err.empty() ? "" : err.back(), d.message);
      EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));
    }
    // Reads that stop before the end of the table get the rows they need.
    for (const char* sql : {"SELECT TOP 1 * FROM T", "SELECT TOP 1 Name FROM T WHERE Id > 0"}) {
      SCOPED_TRACE(sql);
      const ProgramResult r = RunTablorn({std::string("--sql=") + sql, "--type=TAB", "db.mdb"}, "C", dir.Path());
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.out.substr(0, r.out.find('\t')),
                std::string(sql).find("Name") != std::string::npos ? std::string(150, 'b') : "1");
    }
  }
}

}  // namespace
}  // namespace tablorn::test
