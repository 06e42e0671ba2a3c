// INSERT statements end to end through the scripted driver.
#include <gtest/gtest.h>

#include "export_test_support.h"

namespace tablorn::test {
namespace {

TEST(InsertWriter, ValuesAreRenderedByKind) {
  const ScriptDb db(
      "column Id type=INTEGER\n"
      "column Name type=VARCHAR size=40\n"
      "column Preis type=DOUBLE\n"
      "column Aktiv type=BIT\n"
      "column Notiz type=LONGVARCHAR\n"
      "column Plz type=VARCHAR size=10\n"
      "column Leer type=VARCHAR size=10\n"
      "row 1 \"Anna \\\"A\\\"\" 1.5 1 \"it's\\tok\" \"0042\" \"\"\n"
      "row 2 NULL 2.5E20 0 \"C:\\\\new\\\\data\" \" \" \"x\"\n"
      "row 3 \"\\\"quoted\\\"\" -12 1 \"a\\r\\nb\" \"-.\" \"\\0\"\n");
  const ProgramResult r =
      RunScripted(db, {"--type=INSERT", "--table=kunden", "--null=Plz", "--bools=Aktiv", "--sql=SELECT * FROM T"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "# --3  # SELECT * FROM T\r\n"
            "INSERT into kunden (Id,Name,Preis,Aktiv,Notiz,Plz,Leer) VALUES \r\n"
            " (1,'Anna \\\"A\\\"',1.5,1,\"it's\\tok\",\"0042\",\"\"),\r\n"
            " (2,NULL,2.5E20,0,\"C:\\\\new\\\\data\",NULL,\"x\"),\r\n"
            " (3,\"quoted\",-12,1,\"a\\nb\",\"-.\",\"\");\r\n"
            "\r\n");

  // Without the lists: booleans are quoted words, an empty text stays a
  // string; under a comma locale numbers still use the point.
  const ProgramResult de = RunScripted(db, {"--type=INSERT", "--fields=1,3,4,6", "--sql=S"}, "de_DE.UTF-8");
  EXPECT_EQ(de.exitCode, 0) << de.err;
  EXPECT_EQ(de.out,
            "# --3  # S\r\n"
            "INSERT into xtablex (Id,Preis,Aktiv,Plz) VALUES \r\n"
            " (1,1.5,TRUE,\"0042\"),\r\n"
            " (2,2.5E20,FALSE,\"\"),\r\n"
            " (3,-12,TRUE,\"-.\");\r\n"
            "\r\n");
}

TEST(InsertWriter, BinaryValuesAreHexLiteralsWithEveryByte) {
  const ScriptDb db(
      "column Bild type=LONGVARBINARY\n"
      "column Fest type=BINARY size=3\n"
      "row x\"000D0A22275C6E20\" x\"414243\"\n"
      "row x\"\" NULL\n");
  const ProgramResult r = RunScripted(db, {"--type=INSERT", "--sql=S"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "# --2  # S\r\nINSERT into xtablex (Bild,Fest) VALUES \r\n"
            " (0x000D0A22275C6E20,0x414243),\r\n (\"\",NULL);\r\n\r\n");
}

TEST(InsertWriter, IgnoreDuplicateKeysAndProjectId) {
  const ScriptDb db(
      "column A type=INTEGER\n"
      "column B type=VARCHAR size=5\n"
      "column C type=VARCHAR size=5\n"
      "row 1 \"x\" \"y\"\n");
  const struct {
    std::vector<std::string> args;
    std::string statement;
  } cases[] = {
      {{"--type=INSERT IGNORE"}, "INSERT ignore into t (A,B,C) VALUES \r\n (1,\"x\",\"y\");"},
      {{"--type=INSERT DUPLICATE", "--keys=a"},
       "INSERT into t (A,B,C) VALUES \r\n (1,\"x\",\"y\")\r\n ON DUPLICATE KEY UPDATE B=values(B),C=values(C);"},
      {{"--type=INSERT IGNORE DUPLICATE", "--keys=1,2"},
       "INSERT ignore into t (A,B,C) VALUES \r\n (1,\"x\",\"y\")\r\n ON DUPLICATE KEY UPDATE C=values(C);"},
      {{"--type=INSERTDUPL", "--keys=*"},
       "INSERT into t (A,B,C) VALUES \r\n (1,\"x\",\"y\")\r\n ON DUPLICATE KEY UPDATE A=A;"},
      {{"--type=INSERT", "--projid=7", "--fields=2-3"}, "INSERT into t (projid,B,C) VALUES \r\n (7,\"x\",\"y\");"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--table=t", "--sql=S"});
    const ProgramResult r = RunScripted(db, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "# --1  # S\r\n" + c.statement + "\r\n\r\n") << c.args[0];
  }
}

// The statements of a run: the comment line before each and the number of
// tuples in each.
struct Batch {
  std::string comment;
  int tuples;
  bool operator==(const Batch&) const = default;
};

std::vector<Batch> Batches(const std::string& out) {
  std::vector<Batch> batches;
  const std::vector<std::string> lines = CrLfLines(out);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("INSERT", 0) != 0) continue;
    int tuples = 0;
    for (size_t k = i + 1; k < lines.size() && lines[k].rfind(" (", 0) == 0; ++k) ++tuples;
    batches.push_back({lines[i - 1], tuples});
  }
  return batches;
}

TEST(InsertWriter, BatchBoundariesCountEveryRowRead) {
  const ScriptDb many("column N type=INTEGER\ngenerate 2500 {n}\n");
  EXPECT_EQ(Batches(RunScripted(many, {"--type=INSERT", "--sql=S"}).out),
            (std::vector<Batch>{{"# S -- 1000", 999}, {"# S -- 2000", 1000}, {"# --2500  # S", 501}}));
  EXPECT_EQ(Batches(RunScripted(many, {"--type=INSERT", "--mod=-1000", "--sql=S"}).out),
            (std::vector<Batch>{{"# S -- 1000", 999}, {"# S -- 2000", 1000}, {"# --2500  # S", 501}}));

  const ScriptDb three("column N type=INTEGER\nrow 1\nrow 2\nrow 3\n");
  const ProgramResult one = RunScripted(three, {"--type=INSERT", "--mod=1", "--sql=S"});
  EXPECT_EQ(one.out,
            "# S -- 2\r\nINSERT into xtablex (N) VALUES \r\n (1);\r\n"
            "# S -- 3\r\nINSERT into xtablex (N) VALUES \r\n (2);\r\n"
            "# --3  # S\r\nINSERT into xtablex (N) VALUES \r\n (3);\r\n\r\n");

  const ScriptDb rejected(
      "column N type=INTEGER\ncolumn V type=VARCHAR size=3\n"
      "row 1 NULL\nrow 2 NULL\nrow 3 \"c\"\nrow 4 \"d\"\nrow 5 \"e\"\nrow 6 NULL\n");
  EXPECT_EQ(Batches(RunScripted(rejected, {"--type=INSERT", "--mod=3", "--length0=V", "--sql=S"}).out),
            (std::vector<Batch>{{"# S -- 6", 3}}));
  // The last rows all rejected: nothing more after the last boundary.
  EXPECT_EQ(Batches(RunScripted(rejected, {"--type=INSERT", "--mod=2", "--length0=V", "--sql=S"}).out),
            (std::vector<Batch>{{"# S -- 4", 1}, {"# S -- 6", 2}}));
}

TEST(InsertWriter, ModZeroIsRefusedBeforeAnyRowIsRead) {
  const ScriptDb rows("column N type=INTEGER\nrow 1\n");
  const ScriptDb empty("column N type=INTEGER\n");
  const std::vector<std::string> refusal = {
      "S", "tablorn v0.8", "Syntax: tablorn [options] (database.mdb)  (help -? more --help)",
      "Option mod: \"0\" cannot be the number of rows per INSERT statement: give a whole number from 1 to "
      "2147483647 (1000 when not given)"};
  const struct {
    const ScriptDb& db;
    std::vector<std::string> args;
  } cases[] = {
      {rows, {"--type=INSERT", "--table=t", "--mod=0"}},
      {empty, {"--type=INSERT", "--mod=$0"}},
      {rows, {"--type=TAB", "--mod=0x0"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--sql=S");
    const ProgramResult r = RunScripted(c.db, args);
    EXPECT_EQ(r.exitCode, 2) << c.args[1];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ErrLines(r), refusal);
  }
}

TEST(InsertWriter, TabAndInsertInOneTypeGiveTheInsertWriterNoRows) {
  const ScriptDb db("column N type=INTEGER\nrow 1\nrow 2\n");
  const ProgramResult r = RunScripted(db, {"--type=TAB INSERT", "--sql=S"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "1\t\r\n2\t\r\n\r\n");
}

TEST(InsertWriter, Nr12ShortensTextButNotNumbers) {
  const ScriptDb db(
      "column Nr type=VARCHAR size=40\ncolumn Num type=INTEGER\n"
      "row \"Model X 200 Turbo\" 1234567890\nrow \"123456\" 5\nrow \"AB-1234\" 6\n");
  const ProgramResult r = RunScripted(db, {"--type=INSERT", "--nr12=NR", "--sql=S"});
  EXPECT_EQ(r.out,
            "# --3  # S\r\nINSERT into xtablex (Nr,Num) VALUES \r\n"
            " (\"ModelTurbo\",1234567890),\r\n (\"\",5),\r\n (\"AB1234\",6);\r\n\r\n");
  const ProgramResult num = RunScripted(db, {"--type=INSERT", "--nr12=num", "--fields=2", "--sql=S"});
  EXPECT_EQ(num.out, "# --3  # S\r\nINSERT into xtablex (Num) VALUES \r\n (1234567890),\r\n (5),\r\n (6);\r\n\r\n");
}

}  // namespace
}  // namespace tablorn::test
