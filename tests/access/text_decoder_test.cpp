// Stored UCS-2 text (plain and compressed) decoded to UTF-8, against iconv's reading of the same units.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "access/text_decoder.h"

namespace tablorn::test {
namespace {

std::string IconvUtf8(const std::vector<uint16_t>& units) {
  std::string in;
  for (uint16_t u : units) {
    in.push_back(static_cast<char>(u & 0xFF));
    in.push_back(static_cast<char>(u >> 8));
  }
  iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string out(4 * units.size() + 4, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string Decode(const std::vector<uint8_t>& bytes, std::string out = {}) {
  access::detail::AppendUcs2AsUtf8(bytes.data(), bytes.size(), out);
  return out;
}

std::vector<uint8_t> Plain(const std::vector<uint16_t>& units) {
  std::vector<uint8_t> bytes;
  for (uint16_t u : units) {
    bytes.push_back(static_cast<uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<uint8_t>(u >> 8));
  }
  return bytes;
}

// Random well-formed text: runs of ASCII, Latin-1, other BMP characters and
// surrogate pairs, so that every fast path starts and stops at every offset.
std::vector<uint16_t> RandomUnits(std::mt19937& rng, size_t n) {
  std::vector<uint16_t> units;
  while (units.size() < n) {
    const auto kind = rng() % 4;
    const size_t run = 1 + rng() % 12;
    for (size_t k = 0; k < run; ++k) {
      switch (kind) {
        case 0: units.push_back(static_cast<uint16_t>(1 + rng() % 0x7F)); break;
        case 1: units.push_back(static_cast<uint16_t>(0x80 + rng() % 0x80)); break;
        case 2: units.push_back(static_cast<uint16_t>(0x100 + rng() % 0xD700)); break;
        default:
          units.push_back(static_cast<uint16_t>(0xD800 + rng() % 0x400));
          units.push_back(static_cast<uint16_t>(0xDC00 + rng() % 0x400));
      }
    }
  }
  return units;
}

TEST(TextDecoder, PlainUnitsAsIconvReadsThem) {
  std::mt19937 rng(7);
  for (size_t n : {0, 1, 3, 4, 5, 7, 8, 9, 255, 256, 257, 511, 512, 513, 2000}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<uint16_t> units = RandomUnits(rng, n);
      SCOPED_TRACE(units.size());
      EXPECT_EQ(Decode(Plain(units)), IconvUtf8(units));
    }
  }
}

TEST(TextDecoder, PairsAcrossBlocksAndBrokenSurrogates) {
  // A pair on every offset around the decoder's blocks of 256 units.
  for (size_t at = 250; at < 262; ++at) {
    std::vector<uint16_t> units(at, 'a');
    units.push_back(0xD83D);
    units.push_back(0xDE00);  // U+1F600
    units.insert(units.end(), 5, 'b');
    SCOPED_TRACE(at);
    EXPECT_EQ(Decode(Plain(units)), std::string(at, 'a') + "\xF0\x9F\x98\x80" + "bbbbb");
  }
  struct Case {
    std::vector<uint16_t> units;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {{'a', 0xD800}, "a\xEF\xBF\xBD"},  // a high surrogate at the end
      {{0xDC00, 'b', 'c', 'd', 'e'},
       "\xEF\xBF\xBD"
       "bcde"},  // a low one alone
      {{0xD800, 'x'}, "\xEF\xBF\xBDx"},
      {{0xD800, 0xD800, 0xDC00}, "\xEF\xBF\xBD\xF0\x90\x80\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(Plain(c.units)), c.utf8);
  // A trailing odd byte is dropped; what `out` held stays in front.
  EXPECT_EQ(Decode({'a', 0, 'b', 0, 'c'}, "x"), "xab");
}

TEST(TextDecoder, CompressedRunsAsIconvReadsThem) {
  // FF FE, then single bytes (code points 1..255) until a 00 switches to
  // UTF-16 units until the next 00 byte.
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    std::vector<uint16_t> units;
    const int runs = 1 + static_cast<int>(rng() % 6);
    for (int r = 0; r < runs; ++r) {
      const size_t length = rng() % 600;
      if (r % 2 == 0) {
        for (size_t k = 0; k < length; ++k) {
          const auto b = static_cast<uint8_t>(rng() % 3 == 0 ? 0x80 + rng() % 0x80 : 1 + rng() % 0x7F);
          bytes.push_back(b);
          units.push_back(b);
        }
      } else {
        // Units with no zero byte: the decoder ends a run at the first one.
        for (size_t k = 0; k < length; ++k) {
          const auto u = static_cast<uint16_t>(0x0101 + rng() % 0xD6FF);
          if ((u & 0xFF) == 0) continue;
          bytes.push_back(static_cast<uint8_t>(u & 0xFF));
          bytes.push_back(static_cast<uint8_t>(u >> 8));
          units.push_back(u);
        }
      }
      if (r + 1 < runs) bytes.push_back(0);
    }
    SCOPED_TRACE(round);
    EXPECT_EQ(Decode(bytes), IconvUtf8(units));
  }
}

}  // namespace
}  // namespace tablorn::test
