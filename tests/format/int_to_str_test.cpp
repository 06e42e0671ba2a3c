#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "format/number_text.h"

namespace tablorn {
namespace {

TEST(IntToStr, WritesPlainDecimalDigits) {
  EXPECT_EQ(IntToStr(int32_t{0}), "0");
  EXPECT_EQ(IntToStr(int32_t{7}), "7");
  EXPECT_EQ(IntToStr(int32_t{-1}), "-1");
  EXPECT_EQ(IntToStr(int32_t{1000000}), "1000000");
  EXPECT_EQ(IntToStr(std::numeric_limits<int32_t>::max()), "2147483647");
  EXPECT_EQ(IntToStr(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::max()), "9223372036854775807");
  EXPECT_EQ(IntToStr(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(IntToStr, AppendKeepsWhatIsThere) {
  std::string out = "a\t";
  AppendIntToStr(out, -42);
  AppendIntToStr(out, 0);
  EXPECT_EQ(out, "a\t-420");
}

}  // namespace
}  // namespace tablorn
