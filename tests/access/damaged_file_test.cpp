// Files that are not Access databases, damaged, protected or changing
// under the reader: a clear error naming the file, never a crash or hang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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
