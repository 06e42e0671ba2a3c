// Stored bytes of single values, checked against the layout the readers use.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mkmdb/column.h"
#include "mkmdb/value_encoding.h"
#include "ulib/error.h"

namespace tablorn::mkmdb {
namespace {

// Encodes one value into a zeroed buffer of exactly the type's fixed width, so comparing whole
// vectors checks the length as well as the bytes. Errors from parsing the type or the text pass
// through to the caller.
std::vector<std::uint8_t> Encode(const std::string& type, const std::string& text) {
  Column c = ParseColumnType(type);
  c.name = "c";
  std::vector<std::uint8_t> out(static_cast<std::size_t>(FixedSize(c.type)));
  EncodeFixed(c, text, out.data());
  return out;
}

// Copies the first eight bytes in the host's byte order; the vector must hold at least that many.
double Stored(const std::vector<std::uint8_t>& bytes) {
  double d;
  std::memcpy(&d, bytes.data(), 8);
  return d;
}

TEST(MkmdbValue, ColumnTypesParseInEverySpelling) {
  struct Case {
    const char* text;
    ColumnType type;
    int size, precision, scale;
    // clang-format off
  } cases[] = {
      {"Text(50)", ColumnType::kText, 50, 0, 0},   {"text", ColumnType::kText, 255, 0, 0},
      {"Long Integer", ColumnType::kLong, 0, 0, 0}, {"long", ColumnType::kLong, 0, 0, 0},
      {"Date/Time", ColumnType::kDateTime, 0, 0, 0}, {"Yes/No", ColumnType::kYesNo, 0, 0, 0},
      {"OLE Object", ColumnType::kOle, 0, 0, 0},   {"Replication ID", ColumnType::kGuid, 0, 0, 0},
      {"Decimal(10, 2)", ColumnType::kDecimal, 0, 10, 2}, {"Numeric", ColumnType::kDecimal, 0, 18, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Among these cases only Text has a size, 255 by default, and a bare Numeric gets precision 18
    // and scale 0.
    const Column col = ParseColumnType(c.text);
    EXPECT_EQ(col.type, c.type) << c.text;
    EXPECT_EQ(col.size, c.size) << c.text;
    EXPECT_EQ(col.precision, c.precision) << c.text;
    EXPECT_EQ(col.scale, c.scale) << c.text;
  }
  // The last colon separates name and type, so a column name may itself contain colons.
  const Column named = ParseColumnSpec("Zeit: von:bis:DateTime");
  EXPECT_EQ(named.name, "Zeit: von:bis");
  // Text lengths run from 1 to 255, decimal precision stops at 28, scale may not exceed precision,
  // and Long and Memo take no argument.
  for (const char* bad :
       {"Text(0)", "Text(256)", "Text(x)", "Decimal(29,0)", "Decimal(5,6)", "Long(4)", "Varchar2", "Memo(10)"}) {
    EXPECT_THROW(ParseColumnType(bad), Error) << bad;
  }
  EXPECT_THROW(ParseColumnSpec("NoType"), Error);
  EXPECT_THROW(ParseColumnSpec(":Long"), Error);
}

TEST(MkmdbValue, NumbersAreStoredLittleEndianAndExact) {
  EXPECT_EQ(Encode("Byte", "255"), (std::vector<std::uint8_t>{0xFF}));
  EXPECT_EQ(Encode("Integer", "-2"), (std::vector<std::uint8_t>{0xFE, 0xFF}));
  EXPECT_EQ(Encode("Long", "305419896"), (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12}));
  // Currency: scaled by 10,000 into a 64-bit integer.
  EXPECT_EQ(Encode("Currency", "3.5"), (std::vector<std::uint8_t>{0xB8, 0x88, 0, 0, 0, 0, 0, 0}));
  // -0.0001 scales to -1, which is all ones in two's complement.
  EXPECT_EQ(Encode("Currency", "-0.0001"), (std::vector<std::uint8_t>(8, 0xFF)));
  // Decimal: sign byte, then four 32-bit words, most significant first.
  std::vector<std::uint8_t> one(17, 0);
  // Words start at bytes 1, 5, 9 and 13 and are little-endian inside, so a value of 1 lands in
  // byte 13.
  one[13] = 1;
  EXPECT_EQ(Encode("Decimal(18,0)", "1"), one);
  std::vector<std::uint8_t> minus = one;
  minus[0] = 0x80;
  // At scale 4 the stored integer is again 1, so only the sign byte differs.
  EXPECT_EQ(Encode("Decimal(18,4)", "-0.0001"), minus);
  std::vector<std::uint8_t> two_to_64(17, 0);  // 2^64: the second-lowest word is 1
  // Byte 5 opens the word that counts multiples of 2^64; bytes 9 and 13 open those for 2^32 and 1.
  two_to_64[5] = 1;
  EXPECT_EQ(Encode("Decimal(28,0)", "18446744073709551616"), two_to_64);
  EXPECT_NO_THROW(Encode("Decimal(28,0)", "9999999999999999999999999999"));
  EXPECT_THROW(Encode("Decimal(28,0)", "10000000000000000000000000000"), Error);
  EXPECT_EQ(Encode("Decimal(5,2)", "-0"), std::vector<std::uint8_t>(17, 0));  // no negative zero
  float f;
  const auto single = Encode("Single", "0.1");
  std::memcpy(&f, single.data(), 4);
  EXPECT_EQ(f, 0.1f);
  EXPECT_EQ(Stored(Encode("Double", "-1e300")), -1e300);
}

// Several entries sit one step past a limit: 922337203685477.5808 scales to exactly 2^63, and 1234
// needs four integer digits where Decimal(5,2) leaves three. Excess fraction digits must be
// refused, not rounded, as with 1.00001 for Currency's four places.
TEST(MkmdbValue, ValuesOutsideTheirColumnAreRejected) {
  // clang-format off
  const std::pair<const char*, const char*> bad[] = {
      {"Byte", "256"},          {"Byte", "-1"},         {"Integer", "32768"},       {"Long", "2147483648"},
      {"Long", "1.5"},          {"Long", "12abc"},      {"Double", "1,5"},          {"Double", "inf"},
      {"Single", "1e39"},       {"Currency", "1.00001"}, {"Currency", "922337203685477.5808"},
      {"Decimal(5,2)", "1234"}, {"Decimal(5,2)", "1.234"}, {"Decimal(5,2)", "abc"},  {"DateTime", "2023-02-29"},
      {"DateTime", "2024-13-01"}, {"DateTime", "31.01.2024"}, {"DateTime", "2024-01-01 24:00"},
      {"GUID", "{12345678-9ABC-DEF0-1234-56789ABCDEF}"}, {"GUID", "12345678-9ABC-DEF0-1234-56789ABCDEFG"},
  };
  // clang-format on
  for (const auto& [type, text] : bad) {
    EXPECT_THROW(Encode(type, text), Error) << type << " " << text;
  }
  EXPECT_EQ(Encode("Currency", "1.10000"), Encode("Currency", "1.1"));  // trailing zeros are exact
}

TEST(MkmdbValue, DatesCountDaysFromTheEndOf1899) {
  EXPECT_EQ(ParseDateTime("1899-12-30"), 0.0);
  EXPECT_EQ(ParseDateTime("1900-01-01"), 2.0);
  // Noon is half a day, so the time becomes the fraction of the day number.
  EXPECT_EQ(ParseDateTime("2024-01-31 12:00:00"), 45322.5);
  EXPECT_EQ(ParseDateTime("2024-01-31T06:00"), 45322.25);
  EXPECT_EQ(ParseDateTime("18:00"), 0.75);
  // Before the epoch the time still counts forward within the day.
  EXPECT_EQ(ParseDateTime("1899-12-29 06:00:00"), -1.25);
  EXPECT_EQ(Stored(Encode("DateTime", "2000-02-29")), 36585.0);
}

TEST(MkmdbValue, GuidKeepsTheFirstThreeGroupsLittleEndian) {
  EXPECT_EQ(Encode("GUID", "{00112233-4455-6677-8899-AABBCCDDEEFF}"),
            (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC,
                                       0xDD, 0xEE, 0xFF}));
  // Braces and letter case make no difference to the stored bytes.
  EXPECT_EQ(Encode("GUID", "00112233-4455-6677-8899-aabbccddeeff"),
            Encode("GUID", "{00112233-4455-6677-8899-AABBCCDDEEFF}"));
}

TEST(MkmdbValue, Utf16KeepsEveryCharacter) {
  std::string out;
  // The result counts UTF-16 code units, not characters: U+1F600 needs the pair D83D DE00, giving
  // five units for four characters.
  EXPECT_EQ(AppendUtf16("aä€😀", out), 5u);
  EXPECT_EQ(out, std::string("a\0\xE4\0\xAC\x20\x3D\xD8\x00\xDE", 10));
  // In order: a cut sequence, a wrong continuation byte, a surrogate, an overlong form, a value
  // above U+10FFFF and a byte UTF-8 never uses.
  for (const char* bad : {"\xC3", "\xC3\x28", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xFF"}) {
    std::string ignored;
    EXPECT_THROW(AppendUtf16(bad, ignored), Error) << bad;
  }
}

TEST(MkmdbValue, YesNoAndHexTexts) {
  EXPECT_TRUE(ParseYesNo("Yes"));
  EXPECT_TRUE(ParseYesNo("-1"));
  EXPECT_FALSE(ParseYesNo("OFF"));
  EXPECT_THROW(ParseYesNo("2"), Error);
  EXPECT_THROW(ParseYesNo(""), Error);
  EXPECT_EQ(DecodeHex("0x00fFa0"), std::string("\x00\xFF\xA0", 3));
  EXPECT_EQ(DecodeHex(""), "");
  // Two digits make a byte, so an odd count is an error.
  EXPECT_THROW(DecodeHex("abc"), Error);
  EXPECT_THROW(DecodeHex("zz"), Error);
}

}  // namespace
}  // namespace tablorn::mkmdb
