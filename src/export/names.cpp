// Name case, ASCII stand-ins, identifiers and field names made from text.
#include "export/names.h"

#include <vector>

#include "ulib/chars.h"
#include "ulib/codepage.h"

namespace tablorn {
namespace {

inline bool IsWordSeparator(char c) { return c == ' ' || c == '-' || c == '.'; }

// The ASCII stand-in of one Windows-1252 byte.
char AsciiOf(unsigned char b) {
  // clang-format off
  static constexpr char kHigh[] =
      "AAAAAAA" "C" "EEEE" "IIII"         // 192..207
      "D" "N" "OOOOOOO" "UUUU" "Y" ".."   // 208..223
      "aaaaaaa" "c" "eeee" "iiii"         // 224..239
      "d" "n" "ooooooo" "uuuu" "yyy";     // 240..255
  // clang-format on
  static_assert(sizeof kHigh == 64 + 1);
  if (b <= 32) return ' ';
  if (b <= 126) return static_cast<char>(b);
  if (b <= 191) return '.';
  return kHigh[b - 192];
}

// Appends c to out when the identifier rules keep it; len is the count so far.
inline bool KeepInIdentifier(char c, int32_t Flag, size_t len) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c >= '0' && c <= '9') return !((Flag & idNoLeadingDigit) && len == 0);
  if (c == '_') return (Flag & idKeepUnderscore) != 0;
  if (c == '-' || c == ':') return (Flag & idKeepDashColon) != 0;
  return false;
}

}  // namespace

std::string StrNameCase(std::string_view S, const CodePage& codePage) {
  const bool utf8 = codePage.mode == TextMode::Utf8;
  const TCaseMapper mapper(codePage);
  std::string out(S);
  const size_t count = CharCount(S, utf8);
  bool upper = true;
  size_t index = 0;  // 0-based character index
  for (size_t i = 0; i < S.size(); ++index) {
    const size_t len = CharLen(S, i, utf8);
    // At least two characters follow and the next one separates words:
    // a one-letter word is written small.
    if (upper && index + 2 < count && IsWordSeparator(S[i + len])) upper = false;
    mapper.Map(S.substr(i, len), upper, &out[i]);
    upper = len == 1 && IsWordSeparator(out[i]);
    i += len;
  }
  return out;
}

std::string StrToASCII(std::string_view S, const CodePage& codePage) {
  const bool utf8 = codePage.mode == TextMode::Utf8;
  std::string out;
  out.reserve(S.size());
  for (size_t i = 0; i < S.size();) {
    const size_t len = CharLen(S, i, utf8);
    out += AsciiOf(CharClass(S.substr(i, len), utf8));
    i += len;
  }
  return out;
}

std::string StrToIdentifier(std::string_view S, int32_t Flag, int32_t MaxLength, const CodePage& codePage) {
  std::string out;
  if (MaxLength <= 0) return out;
  const bool utf8 = codePage.mode == TextMode::Utf8;
  size_t i = 0;
  for (int32_t k = 0; k < MaxLength && i < S.size(); ++k) {
    const size_t len = CharLen(S, i, utf8);
    if (len == 1 && KeepInIdentifier(S[i], Flag, out.size())) out += S[i];
    i += len;
  }
  return out;
}

size_t StrFieldNameTo(std::string_view S, char* out, const CodePage& codePage) {
  // The three steps fused: each keeps the character boundaries, so the
  // first 128 characters of the name decide the result.
  const bool utf8 = codePage.mode == TextMode::Utf8;
  const TCaseMapper mapper(codePage);
  const size_t count = CharCount(S, utf8);
  size_t n = 0;
  bool upper = true;
  size_t i = 0;
  for (size_t index = 0; index < static_cast<size_t>(kFieldNameMax) && i < S.size(); ++index) {
    const size_t len = CharLen(S, i, utf8);
    if (upper && index + 2 < count && IsWordSeparator(S[i + len])) upper = false;
    char mapped[4];
    mapper.Map(S.substr(i, len), upper, mapped);
    upper = len == 1 && IsWordSeparator(mapped[0]);
    const char c = AsciiOf(CharClass(std::string_view(mapped, len), utf8));
    if (KeepInIdentifier(c, idNoLeadingDigit, n)) out[n++] = c;
    i += len;
  }
  return n;
}

std::string StrFieldName(std::string_view S, const CodePage& codePage) {
  char buf[kFieldNameMax];
  return std::string(buf, StrFieldNameTo(S, buf, codePage));
}

std::string FieldInStr(std::string_view S, int32_t N, char FCh, const CodePage& codePage) {
  if (N == 0 || S.empty()) return {};
  // Byte offsets of the separators. A non-ASCII separator byte in UTF-8 mode
  // matches only a stray byte of its own, never a byte inside a sequence.
  const bool utf8 = codePage.mode == TextMode::Utf8 && static_cast<unsigned char>(FCh) >= 0x80;
  std::vector<size_t> seps;
  for (size_t i = 0; i < S.size();) {
    const size_t len = CharLen(S, i, utf8);
    if (len == 1 && S[i] == FCh) seps.push_back(i);
    i += len;
  }
  const int64_t words = static_cast<int64_t>(seps.size()) + 1;
  const int64_t k = N > 0 ? N : words + N + 1;  // 1-based from the left
  if (k < 1 || k > words) return {};
  const size_t begin = k == 1 ? 0 : seps[k - 2] + 1;
  const size_t end = k == words ? S.size() : seps[k - 1];
  return std::string(S.substr(begin, end - begin));
}

}  // namespace tablorn
