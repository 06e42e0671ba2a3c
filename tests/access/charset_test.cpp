// Text delivered in another character set than UTF-8.
#include <gtest/gtest.h>

#include "access/row_cursor.h"
#include "fixture_db.h"
#include "support/run_program.h"
#include "ulib/error.h"

namespace tablorn::test {
namespace {

TEST(TextCharset, ConvertedOnlyWhenAsked) {
  TempDir dir;
  const std::string path = dir.File("t.mdb");
  WriteMdb("#table T\nName:Text(20)\tNote:Memo\nMüller €\ta😀b\n", path);
  for (const auto& [charset, name, note] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{"UTF-8", "Müller €", "a😀b"},
                                                                      {"ISO-8859-15", "M\xFCller \xA4", "a?b"},
                                                                      {"CP1252", "M\xFCller \x80", "a?b"}}) {
    access::OpenOptions options;
    options.textCharset = charset;
    const access::Database db(path, options);
    access::RowCursor rows(db, db.Table("T"));
    ASSERT_TRUE(rows.Next());
    EXPECT_EQ(rows.AsText(0), name) << charset;
    EXPECT_EQ(rows.AsText(1), note) << charset;
  }
  access::OpenOptions bad;
  bad.textCharset = "NO-SUCH-SET";
  EXPECT_THROW(access::Database(path, bad), Error);
  // Names stay UTF-8.
  access::OpenOptions latin;
  latin.textCharset = "ISO-8859-1";
  WriteMdb("#table Größe\nÄnderung:Text(5)\nä\n", path);
  const access::Database db(path, latin);
  EXPECT_EQ(db.TableNames(), std::vector<std::string>{"Größe"});
  EXPECT_EQ(db.Table("Größe").columns[0].name, "Änderung");
}

TEST(TextCharset, WrongKindIsAnError) {
  TempDir dir;
  const std::string path = dir.File("t.mdb");
  WriteMdb("#table T\nId:Long\tName:Text(20)\n1\tx\n", path);
  const access::Database db(path);
  access::RowCursor rows(db, db.Table("T"));
  ASSERT_TRUE(rows.Next());
  EXPECT_EQ(rows.AsInt64(0), 1);
  try {
    rows.AsText(0);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "table \"T\", column \"Id\": a Long Integer column read as another kind");
  }
  EXPECT_FALSE(rows.Next());
}

}  // namespace
}  // namespace tablorn::test
