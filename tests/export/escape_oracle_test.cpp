// The engine builds its result in one pass. Here the scan is done the slow,
// literal way on a working copy (insert before the position, delete at it,
// compare the copy's current first and last characters), and both must agree
// for random texts under random flag words.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "export/escape.h"
#include "support/text_mode.h"

namespace tablorn {
namespace {

using testing::BothModes;
using Chars = std::vector<std::string>;

// Splits into characters: whole UTF-8 sequences in UTF-8 mode, bytes otherwise.
Chars Split(const std::string& s, bool utf8) {
  Chars out;
  for (size_t i = 0; i < s.size();) {
    size_t len = 1;
    // A sequence that is cut off or invalid counts as single bytes, so i still advances.
    // "\xE2\x80" before "a" gives two characters, but before a "\x93" piece the three bytes join
    // into one valid character.
    if (utf8) {
      const auto lead = static_cast<unsigned char>(s[i]);
      const size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (want > 1 && i + want <= s.size() && testing::IsValidUtf8(s.substr(i, want))) len = want;
    }
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

// In UTF-8 mode a lone byte 0x93 is a broken byte and not a quote, so the two modes must not share
// one test.
bool IsTypographic(const std::string& ch, bool utf8) {
  if (utf8) return ch == "\xE2\x80\x9C" || ch == "\xE2\x80\x9D";
  return ch == "\x93" || ch == "\x94";
}

// The cast matters where char is signed: a byte such as 0xE9 would be negative and pass as a
// blank. NUL counts as low too.
bool LowByte(const std::string& ch) { return ch.size() == 1 && static_cast<unsigned char>(ch[0]) <= 32; }

void TrimChars(Chars& w) {
  while (!w.empty() && LowByte(w.back())) w.pop_back();
  while (!w.empty() && LowByte(w.front())) w.erase(w.begin());
}

// The order of the steps decides the result: protect, cut to max, trim, unquote, scan, quote. The
// limit counts added backslashes and leading blanks, so "  ab" with max 3 and esTrim gives "a". A
// max of 0 or less means no limit.
std::string Oracle(const std::string& s, int32_t flag, int32_t max, bool utf8) {
  auto has = [&](int32_t bit) { return (flag & bit) != 0; };
  std::string protectedText;
  for (char c : s) {
    protectedText += !has(esProtectBackslash) ? std::string(1, c)
                     : c == '\\'              ? "\\\\"
                     : c == '\0'              ? "\\0"
                                              : std::string(1, c);
  }
  Chars w = Split(protectedText, utf8);
  if (max > 0 && w.size() > static_cast<size_t>(max)) w.resize(max);
  if (has(esTrim)) TrimChars(w);
  // Nothing left means no quotes either, even with esQuoteAuto.
  if (w.empty()) return "";
  if (has(esUnquoteDouble) || has(esUnquoteSingle)) {
    for (;;) {
      const size_t before = w.size();
      // These are copies because dropPair changes w. After a double pair is dropped, first still
      // holds the double quote, so a pass removes at most one pair; "'a'" inside double quotes
      // needs two passes.
      const std::string first = w.front(), last = w.back();
      auto dropPair = [&] {
        w.pop_back();
        // A text of one quote is its own first and last character, so pop_back may already have
        // emptied w.
        if (!w.empty()) w.erase(w.begin());
      };
      if (has(esUnquoteDouble) && first == "\"" && last == first) dropPair();
      if (has(esUnquoteSingle) && (first == "'" || first == "`") && last == first) dropPair();
      if (w.size() < 2 || w.size() == before) break;
    }
  }
  // Set once the text can't stand as a bare number, which is what makes esQuoteAuto add quotes.
  // "-5" leaves it false; "5-3" sets it at the inner minus and "1.2.3" at the second point.
  bool b = false;
  size_t np = 0;
  const std::string escapeSet = "\"%'0Z\\_bnrtz";
  for (size_t i = 0; i < w.size();) {
    // Read again at each step because insertions lengthen w, and the test for the last position
    // below needs the current length.
    const size_t l = w.size();
    const std::string ch = w[i];
    const std::string next = i + 1 < l ? w[i + 1] : "";
    if (ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9') {
    } else if (ch == ".") {
      if (np > 0 || l == 1) b = true;
      ++np;
    } else if (ch == "-") {
      if (i > 0 || l == 1) b = true;
    } else if (ch == "\t" || ch == "\n" || ch == "\x1a") {
      if (has(esEscapeControl)) {
        w[i] = ch == "\t" ? "t" : ch == "\n" ? "n" : "Z";
        w.insert(w.begin() + i, "\\");
        // Together with the increment at the loop's end this passes both the backslash and the
        // letter, so the new backslash isn't escaped again.
        ++i;
        b = true;
      }
    } else if (ch == "\r") {
      if (has(esEscapeControl)) {
        b = true;
        // CR LF becomes one \n in place, two characters for two, so nothing is inserted. A lone CR
        // becomes \n as well, not \r.
        if (next == "\n") {
          w[i] = "\\";
          w[i + 1] = "n";
        } else {
          w[i] = "n";
          w.insert(w.begin() + i, "\\");
          ++i;
        }
      }
    } else if (ch == "\"" || IsTypographic(ch, utf8)) {
      if (has(esEscapeDouble)) {
        w[i] = "\"";
        // An outer pair stays unescaped unless esUnquoteDouble is set. The comparison sees w as
        // changed so far: a typographic quote first and a plain one last match after the line
        // above, but in the reverse order they differ and both get a backslash.
        if (!((i == 0 || i == l - 1) && !has(esUnquoteDouble) && w.front() == w.back())) {
          w.insert(w.begin() + i, "\\");
          ++i;
        }
        b = true;
      }
    } else if (ch == "\\") {
      // A backslash that already starts a known escape is kept and its partner skipped, so \n
      // stays. Before x, or at the end where next is empty, it is doubled.
      const bool inSet = next.size() == 1 && escapeSet.find(next[0]) != std::string::npos;
      if (inSet) {
        ++i;
      } else {
        w.insert(w.begin() + i, "\\");
        ++i;
      }
      b = true;
    } else {
      b = true;
    }
    ++i;
  }
  std::string text;
  for (const auto& c : w) text += c;
  if (b && has(esQuoteAuto)) {
    // Single quotes are used only when the text holds a double quote and no single one.
    const char q = text.find('"') != std::string::npos && text.find('\'') == std::string::npos ? '\'' : '"';
    return q + text + q;
  }
  return text;
}

class EscapeOracle : public BothModes {};
TABLORN_BOTH_MODES(EscapeOracle);

TEST_P(EscapeOracle, OnePassScanEqualsTheLiteralScan) {
  // Repeated entries make quotes, backslashes and minus signs more frequent, so pairs and adjacent
  // escapes turn up often.
  const std::vector<std::string> pieces = {
      "\"",   "\"",     "'",      "'", "`",      "\\",     "\\",     "\t",     "\n",     "\r",
      "\x1a", "\x01",   " ",      " ", "  ",     "0",      "42",     ".",      "-",      "-",
      "#",    "/",      "*",      ";", "%",      "_",      "n",      "Z",      "a",      "x",
      "U",    "union ", "UNION ", "&", Enc("é"), Enc("€"), Enc("“"), Enc("”"), Enc("Ä"), std::string(1, '\0')};
  const std::vector<std::string> utf8Only = {"😀", "Ω", "\xE2\x80", "\xE9", "\x93"};
  const int32_t bits[] = {esTrim,          esUnquoteDouble,    esUnquoteSingle, esEscapeDouble,
                          esEscapeControl, esProtectBackslash, esQuoteAuto};
  // The fixed seed repeats the same texts and flags in each run, so a failure can be reproduced.
  std::mt19937 rng(99);
  for (int round = 0; round < 30000; ++round) {
    std::string text;
    for (size_t k = 0, n = rng() % 12; k < n; ++k) {
      if (Utf8() && rng() % 10 == 0) text += utf8Only[rng() % utf8Only.size()];
      else text += pieces[rng() % pieces.size()];
    }
    // A quarter of the rounds start from the esSqlValue combination and the rest from no flags;
    // each bit is then flipped with a chance of one in three.
    int32_t flag = round % 4 == 0 ? esSqlValue : 0;
    for (int32_t bit : bits) {
      if (rng() % 3 == 0) flag ^= bit;
    }
    const int32_t max = rng() % 3 == 0 ? static_cast<int32_t>(rng() % 12) : 0;
    std::string escaped;
    AppendSimpleEscapeStr(escaped, text, flag, max, Cp());
    ASSERT_EQ(escaped, Oracle(text, flag, max, Utf8()))
        << "text [" << text << "] flag 0x" << std::hex << flag << std::dec << " max " << max;
  }
}

}  // namespace
}  // namespace tablorn
