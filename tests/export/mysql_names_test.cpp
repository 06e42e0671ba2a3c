// Table, column and reserved names as MySQL and MariaDB read them.
#include "export/mysql_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/mysql_reserved.h"
#include "support/text_mode.h"

namespace tablorn {
namespace {

using Names = std::vector<std::string>;

TEST(MySqlReservedWord, WordsOfBothServersInAnyCase) {
  const struct {
    const char* word;
    bool reserved;
    // clang-format off
  } cases[] = {
      // The first and last entries, and neighbours that differ only after
      // an underscore or a digit, which a badly ordered table would miss.
      {"ACCESSIBLE", true}, {"ZEROFILL", true}, {"sql", true}, {"SQL_BIG_RESULT", true}, {"SQLSTATE", true},
      {"int1", true}, {"INT8", true}, {"Integer", true}, {"INT5", false}, {"DO_DOMAIN_IDS", true},
      {"Double", true}, {"READ_WRITE", true}, {"reads", true},
      // The names of the failing statements.
      {"Default", true}, {"Numeric", true}, {"Key", true}, {"Order", true},
      // Reserved by MySQL 8.0 only, by MariaDB 10.11 only.
      {"Rank", true}, {"database", true}, {"Offset", true}, {"Returning", true},
      // Keywords that neither reserves, and plain names.
      {"General", false}, {"Date", false}, {"Text", false}, {"Name", false}, {"Key_1", false}, {"", false},
      {"ORDERS", false}, {"ORDE", false}, {"_", false}, {"`Order`", false},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(IsMySqlReservedWord(c.word), c.reserved) << c.word;
}

TEST(MySqlIdentifier, PlainNamesStayOthersAreBackquoted) {
  const struct {
    const char* name;
    const char* identifier;
    // clang-format off
  } cases[] = {
      {"Kunden", "Kunden"}, {"_x", "_x"},       {"a$b1", "a$b1"}, {"Order", "`Order`"}, {"order", "`order`"},
      {"2015", "`2015`"},   {"3d", "`3d`"},     {"$a", "`$a`"},   {"a b", "`a b`"},     {"a`b", "`a``b`"},
      {"", "``"},           {"\xD0\x98\xD0\xBC\xD1\x8F", "`\xD0\x98\xD0\xBC\xD1\x8F`"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(MySqlIdentifier(c.name), c.identifier) << c.name;
}

TEST(MySqlTableName, QualifiedAndQuotedNamesKeepTheirForm) {
  const struct {
    const char* table;
    const char* sql;
  } cases[] = {
      {"kunden", "kunden"},
      {"xtablex", "xtablex"},
      {"shop.kunden", "shop.kunden"},
      {"order", "`order`"},
      {"shop.order", "shop.`order`"},
      {"`my table`", "`my table`"},
      {"`my.db`.`a``b`", "`my.db`.`a``b`"},
      {"shop.`Kunden 2`", "shop.`Kunden 2`"},
      {"my table", "`my table`"},
      {"2015data", "`2015data`"},
      {"K\xC3\xBCnden", "`K\xC3\xBCnden`"},
      // Anything else is one name.
      {"a.b.c", "`a.b.c`"},
      {"a..b", "`a..b`"},
      {".a", "`.a`"},
      {"a.", "`a.`"},
      {"`open", "```open`"},
      {"`a`b", "```a``b`"},
      {"t; DROP TABLE x", "`t; DROP TABLE x`"},
      {"", "``"},
  };
  for (const auto& c : cases) EXPECT_EQ(MySqlTableName(c.table), c.sql) << c.table;
}

class MySqlColumnListTable : public testing::BothModes {};
TABLORN_BOTH_MODES(MySqlColumnListTable);

TEST_P(MySqlColumnListTable, IdentifiersAreUsableAndUnique) {
  const struct {
    Names names;
    Names taken;
    Names identifiers;
  } cases[] = {
      // Identifiers that are fine stay as StrFieldName gives them.
      {{"Id", "Kunden Nr", "3D Wert", "e-mail"}, {}, {"Id", "KundenNr", "dWert", "eMail"}},
      {{"Default", "Numeric", "Key", "ORDER"}, {}, {"`Default`", "`Numeric`", "`Key`", "`Order`"}},
      {{"Kunden Nr", "Kunden-Nr", "KUNDEN NR"}, {}, {"KundenNr", "KundenNr_1", "KundenNr_2"}},
      // A suffix makes a reserved word plain.
      {{"Order", "ORDER."}, {}, {"`Order`", "Order_1"}},
      {{"ProjId", "Name"}, {"projid"}, {"Projid_1", "Name"}},
      {{"123", "1-2"}, {}, {"`123`", "`1-2`"}},
  };
  for (const auto& c : cases) {
    Names names;
    for (const std::string& name : c.names) names.push_back(Enc(name));
    EXPECT_EQ(MySqlColumnList(names, NameRule::kIdentifier, Cp(), c.taken), c.identifiers) << c.names[0];
  }
}

TEST(MySqlColumnList, NamesWithoutLettersAToZAreTheirOwnNames) {
  const CodePage utf8;
  // Имя, Фамилия, 日付; the record source made repeated names unique with
  // "_1", and a suffix never takes such a name.
  const Names names = {"\xD0\x98\xD0\xBC\xD1\x8F",
                       "\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F",
                       "\xE6\x97\xA5\xE4\xBB\x98",
                       "\xE2\x84\x96",
                       "\xE2\x84\x96",
                       "\xE2\x84\x96_1"};
  EXPECT_EQ(MySqlColumnList(names, NameRule::kIdentifier, utf8),
            (Names{"`\xD0\x98\xD0\xBC\xD1\x8F`", "`\xD0\xA4\xD0\xB0\xD0\xBC\xD0\xB8\xD0\xBB\xD0\xB8\xD1\x8F`",
                   "`\xE6\x97\xA5\xE4\xBB\x98`", "`\xE2\x84\x96`", "`\xE2\x84\x96_2`", "`\xE2\x84\x96_1`"}));
  EXPECT_EQ(MySqlColumnList({"1`2"}, NameRule::kIdentifier, utf8), Names{"`1``2`"});
}

TEST(MySqlColumnList, OriginalNamesAreBackquotedOnlyWhereMySqlNeedsIt) {
  const Names names = {"P_BITRIX_ID", "E-mail Address", "Order", "\xD0\x98\xD0\xBC\xD1\x8F", "id", "ID", "a`b"};
  EXPECT_EQ(
      MySqlColumnList(names, NameRule::kOriginal, CodePage{}),
      (Names{"P_BITRIX_ID", "`E-mail Address`", "`Order`", "`\xD0\x98\xD0\xBC\xD1\x8F`", "id", "ID_1", "`a``b`"}));
  EXPECT_EQ(MySqlColumnList({"ProjId"}, NameRule::kOriginal, CodePage{}, {"projid"}), Names{"ProjId_1"});
}

}  // namespace
}  // namespace tablorn
