// Files that are not Access databases, damaged, protected or changing
// under the reader: a clear error naming the file, never a crash or hang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "access/bytes.h"
#include "access/page_rows.h"
#include "access/row_cursor.h"
#include "fixture_db.h"
#include "oracle.h"
#include "support/run_program.h"
#include "support/test_data.h"
#include "ulib/error.h"

namespace tablorn::test {
namespace {

// Opens the file and reads every value of every table (system tables too
// unless userTablesOnly).
void ReadAll(const std::string& path, const std::string& password, bool userTablesOnly) {
  access::OpenOptions options;
  options.password = password;
  const access::Database db(path, options);
  std::string text;
  for (const std::string& name : db.TableNames(!userTablesOnly)) {
    access::RowCursor rows(db, db.Table(name));
    while (rows.Next()) {
      for (int i = 0; i < static_cast<int>(rows.Table().columns.size()); ++i)
        access::AppendCanonicalText(rows, i, text);
    }
  }
}

// The error's message, or "" when reading succeeded.
std::string ReadError(const std::string& path, const std::string& password = "", bool userTablesOnly = false) {
  try {
    ReadAll(path, password, userTablesOnly);
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

const char* const kSmall = "#table T\nId:Long\tName:Text(20)\tNote:Memo\n1\tA\tshort\n2\tB\t\\N\n";

TEST(DamagedFile, NotAnAccessDatabase) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"empty.mdb", "", "is not an Access database (the file is empty)"},
      {"text.mdb", "Name;Street\nMüller;Hauptstraße 1\n", "is not an Access database (unknown file header)"},
      {"zeros.mdb", std::string(8192, '\0'), "is not an Access database (unknown file header)"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(c.name);
    WriteFile(path, c.bytes);
    EXPECT_EQ(ReadError(path), "\"" + path + "\" " + c.message);
  }
  EXPECT_EQ(ReadError(dir.Path()), "\"" + dir.Path() + "\": is a directory, not an Access database");
  // A FIFO without a writer is refused at once instead of holding the open.
  const std::string fifo = dir.File("fifo.mdb");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadError(fifo), "\"" + fifo + "\": is not a regular file");
  EXPECT_EQ(ReadError(dir.File("missing.mdb")),
            "\"" + dir.File("missing.mdb") + "\": cannot open: No such file or directory");
}

TEST(DamagedFile, TruncatedFilesNameTheMissingPart) {
  TempDir dir;
  const std::string whole = dir.File("whole.mdb");
  WriteMdb(std::string(kSmall), whole);
  const std::string bytes = ReadFile(whole);
  // Every cut at a page boundary, and one inside the header page.
  for (std::size_t size = 100; size < bytes.size(); size += (size < 4096 ? 3996 : 4096)) {
    const std::string path = dir.File("cut.mdb");
    WriteFile(path, bytes.substr(0, size));
    const std::string error = ReadError(path);
    EXPECT_NE(error, "") << "cut at " << size;
    EXPECT_EQ(error.rfind("\"" + path + "\"", 0), 0u) << error;
  }
}

TEST(DamagedFile, PasswordIsChecked) {
  TempDir dir;
  const std::string path = dir.File("secret.mdb");
  WriteMdb(std::string(kSmall), path);
  SetJet4Password(path, u"Geheim\u00E4");
  EXPECT_EQ(ReadError(path), "\"" + path + "\": the database has a password; give it with --password");
  EXPECT_EQ(ReadError(path, "geheimä"), "\"" + path + "\": wrong database password");
  EXPECT_EQ(ReadError(path, "Geheimä"), "");
}

TEST(DamagedFile, EncryptedPages) {
  TempDir dir;
  const std::string path = dir.File("jet4.mdb");
  WriteMdb(std::string(kSmall), path);
  EncryptPages(path, 0x5A17C0DE);
  ExpectSameTables(ReadWithAccessReader(path), ReadWithMdbReader(path), "encrypted Jet 4 file");
  // ACE files are encrypted with Office's scheme, keyed by the password.
  const std::string ace = dir.File("ace.accdb");
  WriteMdb("#table T\nN:BigInt\n1\n", ace);
  EncryptPages(ace, 0x5A17C0DE);
  EXPECT_EQ(ReadError(ace), "\"" + ace + "\" is encrypted with Office (ACE) encryption, which is not supported");
}

// The files of tests/data/corrupt: a clear error; where only the catalog's
// property blocks are damaged, the tables read as mdb-reader reads them and
// the damaged block is named when the catalog itself is read.
TEST(DamagedFile, CorruptFilesFromTheDriverReport) {
  const std::string corrupt = TABLORN_TEST_DATA_DIR "/corrupt";
  TempDir dir;
  const std::string segv = dir.File("segv.mdb");
  std::filesystem::copy_file(corrupt + "/segv_v132.mdb", segv);
  EXPECT_EQ(ReadError(segv), "\"" + segv + "\": table \"MSysObjects\", usage map: page 5 has no row 6");
  for (const char* name : {"hang_v171.mdb", "hang_v379.mdb"}) {
    const std::string path = dir.File(name);
    std::filesystem::copy_file(corrupt + "/" + name, path);
    EXPECT_EQ(ReadError(path, "", true), "");
    EXPECT_EQ(ReadError(path), "\"" + path +
                                   "\": table \"MSysObjects\", row 20, column \"LvProp\": the long value's row 0 on "
                                   "page 48 does not exist");
    ExpectSameTables(ReadWithAccessReader(path), ReadWithMdbReader(path), name);
  }
}

// Damage that loses rows of a table is an error naming the table and the
// evidence; where no row is lost (a count Access left behind, a page the
// map still lists that another table now holds) the table reads whole.
TEST(DamagedFile, PagesThatLoseRowsNameTheTable) {
  TempDir dir;
  const std::string whole = dir.File("whole.mdb");
  WriteMdb(PagedTables(), whole);
  const std::string bytes = ReadFile(whole);
  const access::Database db(whole);
  const access::TableDef t = db.Table("T");
  const access::TableDef u = db.Table("U");
  ASSERT_EQ(t.rowCountHint, 40u);
  const std::vector<std::uint32_t> pages = DataPagesOf(bytes, t);
  ASSERT_GE(pages.size(), 3u);
  const std::vector<std::uint32_t> uPages = DataPagesOf(bytes, u);
  ASSERT_EQ(uPages.size(), 1u);
  ASSERT_GT(u.definitionPage, pages.front());
  const std::uint32_t victim = pages[1];
  const std::string v = std::to_string(victim);
  const auto page = [victim](std::string& b) { return reinterpret_cast<std::uint8_t*>(&b[victim * 4096]); };
  const unsigned onVictim = access::detail::RowCountOf(
      reinterpret_cast<const std::uint8_t*>(bytes.data()) + victim * 4096, access::kJet4Layout);
  ASSERT_GT(onVictim, 0u);
  const std::uint32_t pageCount = static_cast<std::uint32_t>(bytes.size() / 4096);

  const std::string damaged = "table \"T\" is damaged: ";
  const std::string lost = damaged + "its definition records 40 rows, its data pages hold " +
                           std::to_string(40 - onVictim) + "; page " + v + " of its usage map is ";
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    std::string message;  // after the file's name; "" for none
  };
  const Case cases[] = {
      {"a data page zeroed", [&](std::string& b) { std::fill_n(page(b), 4096, 0); },
       lost + "empty (all its bytes are zero), not one of its data pages"},
      {"a data page given to another table", [&](std::string& b) { access::Store32(page(b) + 4, u.definitionPage); },
       lost + "a data page of table \"U\""},
      {"a data page given to no table", [&](std::string& b) { access::Store32(page(b) + 4, 77777); },
       lost + "a data page of another table (definition page 77777)"},
      {"a data page's type changed", [&](std::string& b) { page(b)[0] = 0x04; },
       lost + "an index page, not one of its data pages"},
      {"an unknown page type", [&](std::string& b) { page(b)[0] = 0x4C; },
       lost + "a page of type 0x4C, not one of its data pages"},
      {"the map lists another table's definition", [&](std::string& b) { SetInUsageMap(b, t, u.definitionPage, true); },
       ""},
      {"the map lists another table's data page", [&](std::string& b) { SetInUsageMap(b, t, uPages[0], true); }, ""},
      {"the map points past the end", [&](std::string& b) { SetInUsageMap(b, t, pageCount + 3, true); },
       "table \"T\": the usage map lists page " + std::to_string(pageCount + 3) + " beyond the end of the file (" +
           std::to_string(pageCount) + " pages): the file is truncated or damaged"},
      {"a page dropped from the map", [&](std::string& b) { SetInUsageMap(b, t, victim, false); },
       damaged + "its definition records 40 rows, its data pages hold " + std::to_string(40 - onVictim)},
      {"a row marked deleted", [&](std::string& b) { page(b)[14 + 1] |= 0x80; },
       damaged + "its definition records 40 rows, its data pages hold 39"},
      {"a page's row count cut", [&](std::string& b) { access::Store16(page(b) + 12, onVictim - 2); },
       damaged + "its definition records 40 rows, its data pages hold 38"},
      {"a row count larger than the rows", [&](std::string& b) { SetRecordedRowCount(b, t, 41); },
       damaged + "its definition records 41 rows, its data pages hold 40"},
      {"a row count smaller than the rows", [&](std::string& b) { SetRecordedRowCount(b, t, 38); }, ""},
      {"no rows recorded", [&](std::string& b) { SetRecordedRowCount(b, t, 0); }, ""},
  };
  const std::string path = dir.File("damaged.mdb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string b = bytes;
    c.damage(b);
    WriteFile(path, b);
    EXPECT_EQ(ReadError(path), c.message.empty() ? "" : "\"" + path + "\": " + c.message);
    if (c.message.empty()) {
      EXPECT_EQ(TableTexts(path, "T").size(), 40u);
    }
  }
}

// The rows are counted against the definition only when the scan reaches
// the end: a reader that stops early has lost nothing.
TEST(DamagedFile, RowCountIsCheckedAtTheEndOfTheScan) {
  TempDir dir;
  const std::string path = dir.File("count.mdb");
  WriteMdb(PagedTables(), path);
  std::string bytes = ReadFile(path);
  SetRecordedRowCount(bytes, access::Database(path).Table("T"), 45);
  WriteFile(path, bytes);
  const access::Database db(path);
  access::RowCursor rows(db, db.Table("T"));
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(rows.Next());
  EXPECT_EQ(rows.RowNumber(), 40u);
  try {
    rows.Next();
    ADD_FAILURE() << "no error at the end of the rows";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "\"" + path + "\": table \"T\" is damaged: its definition records 45 rows, its data pages hold 40");
  }
}

// A file that changes or shrinks after it was opened: its pages no longer
// belong together, so reading stops with an error.
TEST(DamagedFile, FileChangingWhileRead) {
  TempDir dir;
  std::string description = "#table T\nId:Long\tName:Text(100)\n";
  for (int i = 0; i < 3000; ++i) description += std::to_string(i) + "\tName " + std::to_string(i) + "\n";
  const std::string path = dir.File("live.mdb");
  WriteMdb(description, path);
  for (const bool shrink : {true, false}) {
    // An old modification time, so that the change shows in it.
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    const access::Database db(path);
    access::RowCursor rows(db, db.Table("T"));
    if (shrink) {
      ASSERT_EQ(truncate(path.c_str(), 16 * 4096), 0);
    } else {
      std::string bytes = ReadFile(path);
      bytes[bytes.size() - 100] ^= 1;
      WriteFile(path, bytes);
    }
    try {
      while (rows.Next()) {
      }
      ADD_FAILURE() << "no error after the file changed";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "\"" + path + "\": the file changed while it was read");
    }
    WriteMdb(description, path);
  }
}

}  // namespace
}  // namespace tablorn::test
