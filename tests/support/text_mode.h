// Running tests in both text modes: single-byte Windows-1252 and UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "ulib/codepage.h"

namespace tablorn {
// Names the mode in test output.
inline void PrintTo(TextMode mode, std::ostream* os) { *os << (mode == TextMode::Utf8 ? "UTF-8" : "single-byte"); }
}  // namespace tablorn

namespace tablorn::testing {

// The code page a test runs under: CP1252 bytes or UTF-8.
CodePage CodePageOf(TextMode mode);

// UTF-8 text in the encoding of the mode: unchanged for UTF-8, converted
// to Windows-1252 bytes for the single-byte mode.
std::string Encode(std::string_view utf8, TextMode mode);

// Strict UTF-8 validity, written independently of the code under test.
bool IsValidUtf8(std::string_view s);

// Fixture for tables run once in each text mode.
class BothModes : public ::testing::TestWithParam<TextMode> {
 protected:
  std::string Enc(std::string_view utf8) const { return Encode(utf8, GetParam()); }
  CodePage Cp() const { return CodePageOf(GetParam()); }
  bool Utf8() const { return GetParam() == TextMode::Utf8; }
};

inline std::string ModeName(const ::testing::TestParamInfo<TextMode>& info) {
  return info.param == TextMode::Utf8 ? "Utf8" : "SingleByte";
}

}  // namespace tablorn::testing

#define TABLORN_BOTH_MODES(Suite)                                                                         \
  INSTANTIATE_TEST_SUITE_P(Modes, Suite,                                                                  \
                           ::testing::Values(::tablorn::TextMode::SingleByte, ::tablorn::TextMode::Utf8), \
                           ::tablorn::testing::ModeName)
