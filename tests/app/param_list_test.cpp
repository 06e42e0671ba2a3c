#include "app/param_list.h"

#include <gtest/gtest.h>

#include "app/param_entries.h"

namespace tablorn {
namespace {

using test::Entries;

TEST(ParamList, ValuesReplacesFirstEntryInPlaceWithTheNewCase) {
  TParamList list;
  list.Values("sql", "a");
  list.Values("type", "TAB");
  list.Values("SQL", "b");
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"SQL=b", "type=TAB"}));
  EXPECT_EQ(list.IndexOfName("Sql"), 0);
  EXPECT_EQ(list.IndexOfName("typ"), -1);
  EXPECT_EQ(list.Values("TYPE"), "TAB");
}

TEST(ParamList, EmptyValueKeepsTheEntry) {
  TParamList list;
  list.Values("table", "");
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"table="}));
  EXPECT_EQ(list.IndexOfName("table"), 0);
}

TEST(ParamList, NamesAndValuesSplitAtTheFirstEquals) {
  TParamList list;
  list.Add("sql=SELECT * FROM t WHERE a=1");
  list.Add("no equals sign");
  list.Add("=x");
  EXPECT_EQ(list.Names(0), "sql");
  EXPECT_EQ(list.ValueFromIndex(0), "SELECT * FROM t WHERE a=1");
  EXPECT_EQ(list.Names(1), "");
  EXPECT_EQ(list.ValueFromIndex(1), "no equals sign");
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.ValueFromIndex(2), "x");
}

TEST(ParamList, NameComparisonFoldsOnlyAsciiLetters) {
  TParamList list;
  list.Values("\xC3\xA4nderung", "1");  // a-umlaut, lower case
  list.Values("\xC3\x84nderung", "2");  // A-umlaut, upper case: another name
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace tablorn
