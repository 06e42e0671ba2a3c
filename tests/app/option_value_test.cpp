#include "app/option_value.h"

#include <gtest/gtest.h>

namespace tablorn {
namespace {

TEST(ParseInt32, AcceptsSignedDecimalHexBinaryAndOctal) {
  const struct {
    const char* text;
    int32_t value;
    // clang-format off
  } cases[] = {
      {"500", 500},          {"0", 0},           {"-3", -3},           {"+7", 7},
      {"007", 7},            {"$10", 16},        {"x1f", 31},          {"X1F", 31},
      {"0x10", 16},          {"0XfF", 255},      {"%101", 5},          {"&17", 15},
      {"-$10", -16},         {"2147483647", INT32_MAX},                {"-2147483648", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto value = ParseInt32(c.text);
    ASSERT_TRUE(value.has_value()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
  }
}

TEST(ParseInt32, RejectsInvalidText) {
  for (const char* text : {"", "abc", "-", "+", "$", "0x", "12a", "1 2", "2147483648", "-2147483649", "%102", "&8",
                           "$80000000", "1.5", "99999999999"}) {
    EXPECT_FALSE(ParseInt32(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace tablorn
