// Encoding values from their text form into the bytes Access stores.
#include "mkmdb/value_encoding.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "ulib/error.h"

namespace tablorn::mkmdb {
namespace {

// Parses the text form of a value strictly and produces the little-endian bytes stored in a row.
// EncodeFixed picks the parser by column type and writes to the caller's buffer only once the
// whole text has been accepted, while AppendUtf16, DecodeHex and ParseYesNo serve the types it
// does not handle. Exact decimals go through SplitDecimal and ScaledMagnitude and never through
// floating point, so no digit is lost to rounding. Nothing is shared between calls, and text that
// does not parse ends in an Error.
[[noreturn]] void Bad(const Column& column, std::string_view text, const char* why) {
  throw Error("column \"" + column.name + "\" (" + TypeName(column) + "): " + why + ": \"" + std::string(text) + "\"");
}

// Shifting makes the result independent of the host's byte order. With two bytes, 0x1234 becomes
// 34 12.
void PutLe(std::uint8_t* out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The whole text must be consumed, so "12x" and "12 " fail, as does a number outside the range of
// T. from_chars does not accept a leading plus, hence its removal first. The same code serves
// integers and floating point.
template <typename T>
bool ParseWhole(std::string_view text, T& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// An exact decimal number: sign, digits, fraction digits.
struct DecimalText {
  // Also true for "-0", so a caller that stores the sign separately has to look at the magnitude
  // too.
  bool negative = false;
  std::string digits;    // integer digits, no leading zeros
  std::string fraction;  // fraction digits as written
};

// "-007.50" gives a negative with digits "7" and fraction "50". "5." and ".5" are accepted, but a
// lone "." or sign is not, as at least one digit is needed. Exponents are refused.
bool SplitDecimal(std::string_view text, DecimalText& out) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) out.negative = text[i++] == '-';
  bool any = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    any = true;
    if (!(out.digits.empty() && text[i] == '0')) out.digits.push_back(text[i]);
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      any = true;
      out.fraction.push_back(text[i]);
    }
  }
  return any && i == text.size();
}

// The value scaled by 10^scale as an unsigned 128-bit magnitude; false when
// the text has more fraction digits than scale or more than max_digits.
bool ScaledMagnitude(const DecimalText& d, int scale, int max_digits, unsigned __int128& out) {
  // Zeros beyond the scale carry no value and are dropped: at scale 4, "1.50000" becomes 15000,
  // while "1.00001" fails because a real digit would be lost.
  std::string frac = d.fraction;
  while (static_cast<int>(frac.size()) > scale && frac.back() == '0') frac.pop_back();
  if (static_cast<int>(frac.size()) > scale) return false;
  frac.append(static_cast<std::size_t>(scale) - frac.size(), '0');
  std::string all = d.digits + frac;
  // Leading zeros must not count towards max_digits: "0.05" at scale 4 gives "00500" or "0500" and
  // counts as the three digits 500.
  std::size_t first = all.find_first_not_of('0');
  all = first == std::string::npos ? std::string() : all.substr(first);
  if (static_cast<int>(all.size()) > max_digits) return false;
  out = 0;
  // Up to 38 digits fit in 128 bits, so max_digits must not exceed that.
  for (char c : all) out = out * 10 + static_cast<unsigned>(c - '0');
  return true;
}

// Days from 1970-01-01 in the Gregorian calendar, negative before it; 1899-12-30 gives -25569.
// Years are counted from March, which puts the leap day at the end of the year and lets one
// formula cover all months. The date must be valid already.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Takes exactly this many digits from the front of s. On failure s is unchanged, but value may
// hold a partial number.
bool TakeNumber(std::string_view& s, std::size_t digits, unsigned& value) {
  if (s.size() < digits) return false;
  value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(s[i] - '0');
  }
  s.remove_prefix(digits);
  return true;
}

// Consumes the character only when it matches, so it can also test for an optional part.
bool TakeChar(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// "HH:MM[:SS]" as seconds of the day; false when malformed.
bool ParseTime(std::string_view s, unsigned& seconds) {
  unsigned h = 0, m = 0, sec = 0;
  if (!TakeNumber(s, 2, h) || !TakeChar(s, ':') || !TakeNumber(s, 2, m)) return false;
  // Seconds may be left out, but a second colon demands them: "06:30" gives 23400, "06:30:" fails.
  if (TakeChar(s, ':') && !TakeNumber(s, 2, sec)) return false;
  if (!s.empty() || h > 23 || m > 59 || sec > 59) return false;
  seconds = h * 3600 + m * 60 + sec;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Appends little-endian UTF-16 to out without clearing it and returns the number of units added,
// not bytes. U+00E9, in UTF-8 C3 A9, adds E9 00 and counts as one. When it throws, out may already
// hold the characters before the bad one.
std::size_t AppendUtf16(std::string_view utf8, std::string& out) {
  std::size_t units = 0;
  auto put = [&](unsigned u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
    ++units;
  };
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    unsigned c = *p;
    if (c < 0x80) {
      put(c);
      ++p;
      continue;
    }
    // The lead byte tells how many bytes follow and the smallest code point that needs that many.
    int extra = 0;
    unsigned min = 0;
    // clang-format off
    if ((c & 0xE0) == 0xC0) { extra = 1; c &= 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; c &= 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; c &= 0x07; min = 0x10000; }
    else throw Error("invalid UTF-8 in \"" + std::string(utf8) + "\"");
    // clang-format on
    if (end - p <= extra) throw Error("truncated UTF-8 in \"" + std::string(utf8) + "\"");
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) throw Error("invalid UTF-8 in \"" + std::string(utf8) + "\"");
      c = (c << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms, values beyond Unicode and lone surrogates. C0 80, for example,
    // decodes to 0, below the minimum of 0x80 for two bytes.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      throw Error("invalid UTF-8 in \"" + std::string(utf8) + "\"");
    }
    p += extra + 1;
    if (c >= 0x10000) {
      // Splits the 20 bits left into a surrogate pair: U+1F600 leaves 0xF600 and becomes D83D
      // DE00.
      c -= 0x10000;
      put(0xD800 + (c >> 10));
      put(0xDC00 + (c & 0x3FF));
    } else {
      put(c);
    }
  }
  return units;
}

// Ignores ASCII letter case and accepts just these words; an empty text or another number such as
// "2" throws.
bool ParseYesNo(std::string_view text) {
  std::string t;
  for (char c : text) t.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  if (t == "1" || t == "-1" || t == "true" || t == "yes" || t == "on") return true;
  if (t == "0" || t == "false" || t == "no" || t == "off") return false;
  throw Error("not a Yes/No value: \"" + std::string(text) + "\"");
}

// The 0x prefix is optional. An empty text, or the prefix alone, gives a value of zero bytes,
// which is not the same as NULL.
std::string DecodeHex(std::string_view text) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.size() % 2 != 0) throw Error("OLE value needs an even number of hex digits");
  std::string out(text.size() / 2, '\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    int hi = HexDigit(text[2 * i]);
    int lo = HexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0)
      throw Error("OLE value is not hexadecimal near \"" + std::string(text.substr(2 * i, 8)) + "\"");
    out[i] = static_cast<char>(hi * 16 + lo);
  }
  return out;
}

double ParseDateTime(std::string_view text) {
  const std::string bad =
      "not a date/time (YYYY-MM-DD[ HH:MM[:SS[.mmm]]] or HH:MM[:SS]): \"" + std::string(text) + "\"";
  unsigned seconds = 0;
  // A date takes at least 10 characters, so a shorter text with a colon can only be a time. It
  // falls on day 0: "06:00" gives 0.25.
  if (text.size() <= 8 && text.find(':') != std::string_view::npos) {
    if (!ParseTime(text, seconds)) throw Error(bad);
    return seconds / 86400.0;
  }
  std::string_view s = text;
  // Milliseconds after the seconds: ".mmm".
  unsigned milliseconds = 0;
  // Accepts only a dot behind the date with exactly three digits after it. Any other dot stays in
  // s and makes the parsing below fail.
  if (const std::size_t dot = s.rfind('.'); dot != std::string_view::npos && dot + 4 == s.size() && dot > 10) {
    std::string_view digits = s.substr(dot + 1);
    if (!TakeNumber(digits, 3, milliseconds)) throw Error(bad);
    s = s.substr(0, dot);
  }
  unsigned y = 0, m = 0, d = 0;
  if (!TakeNumber(s, 4, y) || !TakeChar(s, '-') || !TakeNumber(s, 2, m) || !TakeChar(s, '-') || !TakeNumber(s, 2, d)) {
    throw Error(bad);
  }
  // A date alone means midnight. A time may follow after a space or a T.
  if (!s.empty()) {
    if (s.front() != ' ' && s.front() != 'T') throw Error(bad);
    if (!ParseTime(s.substr(1), seconds)) throw Error(bad);
  }
  // February is listed with 29 days; the separate leap test then refuses dates such as 1900-02-29.
  static const unsigned kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (y < 100 || m < 1 || m > 12 || d < 1 || d > kMonthDays[m - 1] || (m == 2 && d == 29 && !leap)) {
    throw Error(bad);
  }
  // Day 0 is 1899-12-30, so 1900-01-01 12:00 comes out as 2.5.
  const std::int64_t days = DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30);
  const double fraction = (seconds * 1000.0 + milliseconds) / 86400000.0;
  // Before the epoch the day counts down while the time still counts up:
  // -1.25 is 1899-12-29 06:00.
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

// out must have room for the type's fixed size. Each case validates first and writes last, so a
// rejected text leaves out as it was.
void EncodeFixed(const Column& column, std::string_view text, std::uint8_t* out) {
  switch (column.type) {
    case ColumnType::kByte: {
      // Parsed into a wider type, so 256 is caught by the range test; a minus sign fails to parse
      // as unsigned.
      unsigned v = 0;
      if (!ParseWhole(text, v) || v > 255) Bad(column, text, "not a Byte (0 to 255)");
      out[0] = static_cast<std::uint8_t>(v);
      return;
    }
    case ColumnType::kInteger: {
      std::int16_t v = 0;
      if (!ParseWhole(text, v)) Bad(column, text, "not an Integer (-32768 to 32767)");
      PutLe(out, static_cast<std::uint16_t>(v), 2);
      return;
    }
    case ColumnType::kLong: {
      std::int32_t v = 0;
      if (!ParseWhole(text, v)) Bad(column, text, "not a Long Integer");
      PutLe(out, static_cast<std::uint32_t>(v), 4);
      return;
    }
    case ColumnType::kBigInt: {
      std::int64_t v = 0;
      if (!ParseWhole(text, v)) Bad(column, text, "not a Large Number (64-bit integer)");
      PutLe(out, static_cast<std::uint64_t>(v), 8);
      return;
    }
    case ColumnType::kSingle: {
      float v = 0;
      // from_chars also reads "inf" and "nan", which the second test refuses.
      if (!ParseWhole(text, v) || !std::isfinite(v)) Bad(column, text, "not a Single");
      std::uint32_t bits;
      std::memcpy(&bits, &v, 4);
      PutLe(out, bits, 4);
      return;
    }
    case ColumnType::kDouble: {
      double v = 0;
      if (!ParseWhole(text, v) || !std::isfinite(v)) Bad(column, text, "not a Double");
      std::uint64_t bits;
      std::memcpy(&bits, &v, 8);
      PutLe(out, bits, 8);
      return;
    }
    case ColumnType::kCurrency: {
      DecimalText d;
      unsigned __int128 magnitude = 0;
      // Currency is a 64-bit count of ten-thousandths: "1.5" is stored as 15000. The largest such
      // integer has 19 digits.
      if (!SplitDecimal(text, d) || !ScaledMagnitude(d, 4, 19, magnitude)) {
        Bad(column, text, "not a Currency value (at most 4 decimals)");
      }
      // Two's complement reaches one further below zero than above it.
      const unsigned __int128 limit =
          static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + (d.negative ? 1 : 0);
      if (magnitude > limit) Bad(column, text, "Currency value out of range");
      const std::uint64_t m = static_cast<std::uint64_t>(magnitude);
      // Negating in unsigned arithmetic also works for the lowest value, whose magnitude does not
      // fit a signed 64-bit integer.
      PutLe(out, d.negative ? ~m + 1 : m, 8);
      return;
    }
    case ColumnType::kDateTime: {
      double v = 0;
      try {
        v = ParseDateTime(text);
      } catch (const Error& e) {
        throw Error("column \"" + column.name + "\": " + e.what());
      }
      std::uint64_t bits;
      std::memcpy(&bits, &v, 8);
      PutLe(out, bits, 8);
      return;
    }
    case ColumnType::kGuid: {
      std::string_view s = text;
      // Braces are optional: 36 characters without them, 38 with.
      if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
      std::uint8_t raw[16];
      std::size_t n = 0;
      // Each round takes a pair of digits or checks a hyphen at its fixed place. The test on n
      // keeps an overlong text from writing past raw.
      for (std::size_t i = 0; i < s.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
          if (s[i] != '-') Bad(column, text, "not a GUID");
          continue;
        }
        int hi = HexDigit(s[i]);
        int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
        if (hi < 0 || lo < 0 || n >= 16) Bad(column, text, "not a GUID");
        raw[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        ++i;
      }
      if (n != 16 || s.size() != 36) Bad(column, text, "not a GUID");
      // The first three groups are little-endian numbers, the rest bytes.
      const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
      // A GUID starting 00112233-4455-6677 is stored as 33 22 11 00 55 44 77 66.
      for (int i = 0; i < 16; ++i) out[i] = raw[order[i]];
      return;
    }
    case ColumnType::kDecimal: {
      DecimalText d;
      unsigned __int128 magnitude = 0;
      if (!SplitDecimal(text, d) || !ScaledMagnitude(d, column.scale, column.precision, magnitude)) {
        Bad(column, text, "does not fit the Decimal precision and scale");
      }
      // The sign has a byte of its own, and zero is stored without it, so "-0" and "0" give the
      // same bytes.
      out[0] = d.negative && magnitude != 0 ? 0x80 : 0x00;
      // Four 32-bit little-endian words, the most significant first.
      for (int word = 0; word < 4; ++word) {
        // A magnitude of 1 ends up as 01 in out[13], the low byte of the last word.
        PutLe(out + 1 + 4 * word, static_cast<std::uint32_t>(magnitude >> (32 * (3 - word))), 4);
      }
      return;
    }
    // Types without a case above end here. EncodeRow handles Yes/No, text and long values before
    // it would call this.
    default: Bad(column, text, "not a fixed-size type");
  }
}

}  // namespace tablorn::mkmdb
