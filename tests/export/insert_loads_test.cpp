// INSERT output that MySQL and MariaDB load as the data was, through the
// real Access driver on a file written by mkmdb: column names that are no
// plain identifiers, texts made of digits, dates in any locale, key-only
// updates and exports without a column.
#include <gtest/gtest.h>

#include "export_test_support.h"

namespace tablorn::test {
namespace {

// Имя and Фамилия have no letter A to Z; Default, Numeric, Key and Order
// are reserved; Kunden Nr and Kunden-Nr are one identifier.
const char* const kKunden =
    "#table Kunden\n"
    "Id:Long\t\xD0\x98\xD0\xBC\xD1\x8F:Text(20)\t\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F:Text(20)\t"
    "Default:Text(10)\tNumeric:Double\tKey:Long\tOrder:Text(10)\tKunden Nr:Text(10)\tKunden-Nr:Text(10)\t"
    "Plz:Text(5)\tSeit:DateTime\tBis:DateTime\n"
    "1\t\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\t\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\ta\t1.5\t10\tb\t007\t0042\t"
    "01307\t1899-12-30 10:30:00\t2015-03-01\n"
    "2\t\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\t\\N\t\\N\t-2\t11\t\\N\t1\t2\t00000\t2000-01-01\t2038-01-19 03:14:07\n";

const std::string kColumns =
    "(Id,`\xD0\x98\xD0\xBC\xD1\x8F`,`\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F`,`Default`,`Numeric`,"
    "`Key`,`Order`,KundenNr,KundenNr_1,Plz,Seit,Bis)";
const std::string kTuples =
    " (1,\"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\",\"\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\",\"a\",1.5,10,\"b\","
    "\"007\",\"0042\",\"01307\",'1899-12-30 10:30:00','2015-03-01'),\r\n"
    " (2,\"\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\",NULL,NULL,-2,11,NULL,\"1\",\"2\",\"00000\",'2000-01-01',"
    "'2038-01-19 03:14:07')";
const std::string kComment = "# --2  # SELECT * FROM Kunden\r\n";

class InsertLoads : public ::testing::Test {
 protected:
  void SetUp() override { WriteMdb(kKunden, dir_.File("kunden.mdb")); }
  ProgramResult Run(std::vector<std::string> args, const std::string& locale = "C") {
    args.insert(args.end(), {"--sql=SELECT * FROM Kunden", "kunden.mdb"});
    return RunTablorn(args, locale, dir_.Path());
  }
  TempDir dir_;
};

TEST_F(InsertLoads, IdentifiersTextsAndDatesAreTheSameInEveryLocale) {
  const std::string expected = kComment + "INSERT into kunden " + kColumns + " VALUES \r\n" + kTuples + ";\r\n\r\n";
  for (const char* locale : {"C", "de_DE.UTF-8", "en_US.UTF-8", "sv_SE.UTF-8"}) {
    const ProgramResult r = Run({"--type=INSERT", "--table=kunden"}, locale);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected) << locale;
  }
  // The tab-separated output keeps the locale's forms and the header names.
  const ProgramResult tab = Run({"--type=TAB/HEAD", "--fields=Seit,Bis,Plz,Numeric"}, "de_DE.UTF-8");
  EXPECT_EQ(tab.out,
            "Numeric\tPlz\tSeit\tBis\t\r\n1,5\t01307\t30.12.1899 10:30:00\t01.03.2015\t\r\n"
            "-2\t00000\t01.01.2000\t19.01.2038 03:14:07\t\r\n\r\n");
}

TEST_F(InsertLoads, UpdateClausesAndTableNames) {
  const struct {
    std::vector<std::string> args;
    std::string head;
    std::string clause;
  } cases[] = {
      {{"--type=INSERT DUPLICATE", "--keys=Id", "--table=order"},
       "INSERT into `order` ",
       "\r\n ON DUPLICATE KEY UPDATE `\xD0\x98\xD0\xBC\xD1\x8F`=values(`\xD0\x98\xD0\xBC\xD1\x8F`),"
       "`\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F`="
       "values(`\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F`),`Default`=values(`Default`),"
       "`Numeric`=values(`Numeric`),`Key`=values(`Key`),`Order`=values(`Order`),KundenNr=values(KundenNr),"
       "KundenNr_1=values(KundenNr_1),Plz=values(Plz),Seit=values(Seit),Bis=values(Bis)"},
      // Every column a key: a clause that leaves existing rows alone.
      {{"--type=insert duplicate", "--keys=*", "--table=shop.kunden"},
       "INSERT into shop.kunden ",
       "\r\n ON DUPLICATE KEY UPDATE Id=Id"},
      {{"--type=Insert Ignore", "--table=Kunden 2015"}, "INSERT ignore into `Kunden 2015` ", ""},
  };
  for (const auto& c : cases) {
    const ProgramResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kComment + c.head + kColumns + " VALUES \r\n" + kTuples + c.clause + ";\r\n\r\n") << c.args[0];
  }
}

TEST_F(InsertLoads, AnExportWithoutColumnsFailsAndWritesNothing) {
  WriteFile(dir_.File("out.sql"), "previous\r\n");
  for (const std::vector<std::string>& lists :
       {std::vector<std::string>{"--fields=Nmae"}, {"--fields=-", "--projid=7"}, {"--fields=99"}}) {
    std::vector<std::string> args = {"--type=INSERT", "--table=k", "--output=out.sql"};
    args.insert(args.end(), lists.begin(), lists.end());
    const ProgramResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> err = ErrLines(r);
    ASSERT_FALSE(err.empty());
    const std::string fields = lists[0].substr(std::string("--fields=").size());
    EXPECT_EQ(err.back(), "No column to write into table k: the field list \"" + fields +
                              "\" selects no column of the result that can be exported");
    EXPECT_EQ(err[err.size() - 3], "tablorn v0.8");
    EXPECT_EQ(ReadFile(dir_.File("out.sql")), "previous\r\n");
  }
}

}  // namespace
}  // namespace tablorn::test
