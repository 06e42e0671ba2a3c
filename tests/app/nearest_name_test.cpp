// The distance between names and the choice of the nearest known ones.
#include "app/nearest_name.h"

#include <gtest/gtest.h>

#include <string>

namespace tablorn {
namespace {

TEST(EditDistance, CountsInsertionsRemovalsReplacementsAndSwaps) {
  const struct {
    std::string a, b;
    size_t distance;
  } cases[] = {
      {"", "", 0},         {"", "sql", 3},         {"sql", "", 3},        {"TYPE", "type", 0},
      {"tpye", "type", 1}, {"ouput", "output", 1}, {"tabel", "table", 1}, {"fiel", "field", 1},
      {"fiel", "file", 1}, {"abc", "cba", 2},      {"ca", "abc", 3},      {"length0", "len0", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
    EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
  }
}

TEST(NearestNames, OnlyNamesCloseEnoughForTheirLength) {
  const std::string_view known[] = {"s", "sql", "t", "table", "file", "field", "fields", "timestamp", "ts"};
  const struct {
    std::string name;
    std::vector<std::string_view> nearest;
  } cases[] = {
      {"sqll", {"sql"}},
      {"fiel", {"file", "field"}},  // ties, in the order known
      {"tabel", {"table"}},
      {"timestmp", {"timestamp"}},
      {"tmestmp", {"timestamp"}},  // two edits for a long name
      {"tabxyz", {}},              // three edits
      {"tble", {"table"}},
      {"tbxe", {}},  // two edits for a short name
      {"sq", {}},    // short names are near too much
      {"x", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(NearestNames(c.name, known), c.nearest) << c.name;
}

}  // namespace
}  // namespace tablorn
