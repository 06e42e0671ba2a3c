// A user's mistakes say so: an output type that names no output and an
// output file that is the database end the run before anything is written;
// options, field lists and sections that do nothing give a warning line and
// change nothing else. End to end through the real Access driver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "export_test_support.h"

namespace tablorn::test {
namespace {

using Lines = std::vector<std::string>;

const char* const kShop =
    "#table Kunden\n"
    "Id:Long\tName:Text(20)\tPlz:Text(5)\n"
    "1\tAnna\t01307\n"
    "2\tEva\t\\N\n";

const std::string kReport = "tablorn v0.8";
const std::string kSyntax = "Syntax: tablorn [options] (database.mdb)  (help -? more --help)";

class Mistakes : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteMdb(kShop, dir_.File("shop.mdb"));
    database_ = ReadFile(dir_.File("shop.mdb"));
  }
  ProgramResult Run(const std::vector<std::string>& args) { return RunTablorn(args, "C", dir_.Path()); }
  std::string Path(const std::string& name) const { return dir_.File(name); }

  TempDir dir_;
  std::string database_;  // the bytes of shop.mdb as written
};

TEST_F(Mistakes, TypeThatNamesNoOutputIsAnErrorAndWritesNothing) {
  WriteFile(Path("out.txt"), "previous\r\n");
  for (const char* type : {"CSVX", "INSRET", "", "text", "xml/head"}) {
    const ProgramResult r =
        Run({std::string("--type=") + type, "--sql=SELECT * FROM Kunden", "-o=out.txt", "shop.mdb"});
    EXPECT_EQ(r.exitCode, 2) << type;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ErrLines(r), (Lines{"SELECT * FROM Kunden", kReport, kSyntax,
                                  "Output type \"" + std::string(type) +
                                      "\" names no output; valid types: TAB, TAB/HEAD, CREATE, INSERT, INSERT IGNORE, "
                                      "INSERT DUPLICATE, APPEND, DUMP, TABLES, MYSQL, CSV"}))
        << type;
    EXPECT_EQ(ReadFile(Path("out.txt")), "previous\r\n");
  }
  // Type words in any letter case.
  const ProgramResult lower = Run({"--type=insert ignore", "--table=t", "--sql=SELECT Id FROM Kunden", "shop.mdb"});
  EXPECT_EQ(lower.out, "# --2  # SELECT Id FROM Kunden\r\nINSERT ignore into t (Id) VALUES \r\n (1),\r\n (2);\r\n\r\n");
  const ProgramResult append = Run({"--type=append", "--sql=COMMIT", "shop.mdb"});
  EXPECT_EQ(append.out, "#\r\nCOMMIT\r\n\r\n");
}

TEST_F(Mistakes, OutputFileThatIsTheDatabaseIsRefused) {
  std::filesystem::create_directory(Path("sub"));
  ASSERT_EQ(::link(Path("shop.mdb").c_str(), Path("hard.mdb").c_str()), 0);
  std::filesystem::create_symlink(Path("shop.mdb"), Path("soft.mdb"));
  for (const std::string& output : {std::string("shop.mdb"), std::string("./shop.mdb"), std::string("sub/../shop.mdb"),
                                    Path("shop.mdb"), std::string("hard.mdb"), std::string("soft.mdb")}) {
    for (const char* type : {"INSERT", "TAB", "APPEND"}) {
      const ProgramResult r =
          Run({std::string("--type=") + type, "--sql=SELECT * FROM Kunden", "--output=" + output, "shop.mdb"});
      EXPECT_EQ(r.exitCode, 2) << output << " " << type;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(ErrLines(r).back(), "The output file \"" + output +
                                        "\" is the database \"shop.mdb\", which the output would overwrite; "
                                        "choose another output file");
    }
  }
  EXPECT_TRUE(ReadFile(Path("shop.mdb")) == database_);
  EXPECT_TRUE(std::filesystem::is_symlink(Path("soft.mdb")));

  // A later section that names the database as the output, after the
  // export ran, is refused before the final write.
  WriteFile(Path("late.ini"), "[Export]\nSql=SELECT Id FROM Kunden\nFile=shop.mdb\n[Settings]\nOutput=shop.mdb\n");
  const ProgramResult late = Run({"--config=late.ini"});
  EXPECT_EQ(late.exitCode, 2);
  EXPECT_EQ(ErrLines(late).back(),
            "The output file \"shop.mdb\" is the database \"shop.mdb\", which the output "
            "would overwrite; choose another output file");
  EXPECT_TRUE(ReadFile(Path("shop.mdb")) == database_);

  // Another file, also one that does not exist yet, is written.
  const ProgramResult other = Run({"--type=TAB", "--sql=SELECT Id FROM Kunden", "--output=new.txt", "shop.mdb"});
  EXPECT_EQ(other.exitCode, 0) << other.err;
  EXPECT_EQ(ReadFile(Path("new.txt")), "1\t\r\n2\t\r\n");
}

TEST_F(Mistakes, OptionsThatDoNothingAreWarnedOfAndChangeNothing) {
  const std::vector<std::string> good = {"--type=INSERT", "--table=t", "--sql=SELECT * FROM Kunden", "shop.mdb"};
  const ProgramResult plain = Run(good);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  const struct {
    std::vector<std::string> args;
    Lines warnings;       // before the SQL echo
    Lines fieldWarnings;  // after it
  } cases[] = {
      {{"--tpye=TAB", "--outptu=x.sql"},
       {"Warning: unknown option \"tpye\" ignored; did you mean \"type\"?",
        "Warning: unknown option \"outptu\" ignored; did you mean \"output\"?"},
       {}},
      {{"--mod=abc"}, {"Warning: option \"mod\": \"abc\" is not a number, ignored"}, {}},
      {{"-m=12x"}, {"Warning: option \"m\": \"12x\" is not a number, ignored"}, {}},
      {{"--Config=run.ini"},
       {"Warning: option \"Config\" ignored: name a configuration file on the command line as --config=file, "
        "in lower case"},
       {}},
      {{"--fields=Id,Name,Plz,Nmae,*", "--keys=Idd", "--null=-,Plz,9", "--booleans=Aktiv", "--length0=name"},
       {},
       {"Warning: fields: \"Nmae\" names no column of the result",
        "Warning: keys: \"Idd\" names no column of the result", "Warning: null: \"9\" names no column of the result",
        "Warning: booleans: \"Aktiv\" names no column of the result"}},
      {{"--keys=1,3-5,0", "--nr12=Nr"},
       {},
       {"Warning: keys: \"0\" names no column of the result", "Warning: nr12: \"Nr\" names no column of the result"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), good.begin(), good.end());
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.exitCode, 0) << c.args[0];
    Lines err = c.warnings;
    err.push_back("SELECT * FROM Kunden");
    err.insert(err.end(), c.fieldWarnings.begin(), c.fieldWarnings.end());
    EXPECT_EQ(ErrLines(r), err) << c.args[0];
    // The lists select as before: here every column.
    EXPECT_EQ(r.out, plain.out) << c.args[0];
  }
}

// Parameter values reach only the built-in engine: on the driver's route
// they are named as ignored, and the export runs as without them.
TEST_F(Mistakes, ParametersOnTheOdbcRouteAreWarnedOf) {
  const ProgramResult r =
      Run({"--driver=MDBTools Access Driver", "--param=Ab=1", "--sql=SELECT Id FROM Kunden", "--type=TAB", "shop.mdb"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ErrLines(r), (Lines{"SELECT Id FROM Kunden",
                                "Warning: option \"param\" ignored: parameter values reach only the built-in engine, "
                                "not the ODBC driver \"MDBTools Access Driver\""}));
  EXPECT_EQ(r.out, "1\t\r\n2\t\r\n\r\n");
}

TEST_F(Mistakes, SectionsThatDoNothingAreWarnedOf) {
  WriteFile(Path("run.ini"),
            "; settings for every export\n"
            "[Settings]\nFile=shop.mdb\nType=TAB\n"
            "[Names]\nSql=SELECT Name FROM Kunden\nFiel=Name\nSql SELECT 1\n"
            "[Forgotten]\nTable=kunden\nFields=Id\n"
            "[Empty]\n"
            "[Numbers]\nSql=SELECT Id FROM Kunden\n");
  const ProgramResult r = Run({"--config=run.ini"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Anna\t\r\nEva\t\r\n1\t\r\n2\t\r\n\r\n");
  EXPECT_EQ(ErrLines(r),
            (Lines{"Warning: section [Names]: unknown option \"Fiel\" ignored; did you mean \"file\" or "
                   "\"field\"?",
                   "Warning: section [Names]: \"Sql ...\" ignored: not an option (name=value); write it as Sql=value",
                   "SELECT Name FROM Kunden",
                   "Warning: section [Forgotten] has no statement (Sql=), so nothing is exported for it",
                   "Warning: section [Forgotten]: option \"Table\" applies to no export: the section "
                   "has no statement (Sql=), and per-export options do not carry over to the sections "
                   "after it",
                   "Warning: section [Forgotten]: option \"Fields\" applies to no export: the section "
                   "has no statement (Sql=), and per-export options do not carry over to the sections "
                   "after it",
                   "Warning: section [Empty] has no statement (Sql=), so nothing is exported for it",
                   "SELECT Id FROM Kunden"}));
}

TEST_F(Mistakes, ConfigurationAndDatabaseMixedUp) {
  WriteFile(Path("shop.ini"), "[Kunden]\nSql=SELECT * FROM Kunden\nFile=shop.mdb\n");
  // Without a statement the run has nothing to export: the warning says why.
  const ProgramResult asDatabase = Run({"shop.ini"});
  EXPECT_EQ(asDatabase.exitCode, 2);
  EXPECT_EQ(asDatabase.out, "");
  const Lines err = ErrLines(asDatabase);
  ASSERT_FALSE(err.empty());
  EXPECT_EQ(err.front(), "Warning: the database \"shop.ini\" is a configuration file; name it with --config=shop.ini");
  EXPECT_TRUE(err.back().starts_with("Error: nothing to export: no SQL statement")) << err.back();

  const ProgramResult asConfig = Run({"--config=shop.mdb", "--sql=SELECT Id FROM Kunden", "--type=TAB", "shop.mdb"});
  EXPECT_EQ(asConfig.exitCode, 0);
  EXPECT_EQ(asConfig.out, "1\t\r\n2\t\r\n\r\n");
  EXPECT_EQ(ErrLines(asConfig),
            (Lines{"Warning: the configuration file \"shop.mdb\" is an Access database; name it as the database",
                   "SELECT Id FROM Kunden"}));

  // Neither warning for files of the right kind.
  const ProgramResult right = Run({"--config=shop.ini", "--type=TAB"});
  EXPECT_EQ(right.exitCode, 0) << right.err;
  EXPECT_EQ(ErrLines(right), Lines{"SELECT * FROM Kunden"});
}

}  // namespace
}  // namespace tablorn::test
