// The escaping of a text value for a MySQL statement.
#include "export/escape.h"

#include <algorithm>

#include "ulib/chars.h"
#include "ulib/codepage.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// Characters that, right after a backslash, form an escape sequence that is left alone.
inline bool InEscapeSet(char c) {
  switch (c) {
    // clang-format off
    case '"': case '%': case '\'': case '0': case 'Z': case '\\':
    case '_': case 'b': case 'n': case 'r': case 't': case 'z':
      return true;
    default:
      return false;
      // clang-format on
  }
}

// How the scan treats a byte: digits and the bytes without a rule of their
// own are copied in runs (the latter mark the text as no number); the rest
// go one at a time through their rule.
enum ByteClass : unsigned char { kDigit = 0, kPlain = 1, kRule = 2 };

struct ByteClasses {
  ByteClass of[256];

  explicit constexpr ByteClasses(bool utf8) : of() {
    for (int b = 0; b < 256; ++b) of[b] = kPlain;
    for (int b = '0'; b <= '9'; ++b) of[b] = kDigit;
    for (unsigned char b : {'.', '-', '\t', '\n', '\r', '\x1a', '"', '\\', '\0'}) of[b] = kRule;
    // The bytes a typographic quote starts with; elsewhere a byte beyond
    // ASCII is copied whole, and a UTF-8 sequence of other bytes is never one.
    if (utf8) {
      of[0xE2] = kRule;
    } else {
      of[147] = kRule;
      of[148] = kRule;
    }
  }
};

constexpr ByteClasses kUtf8Classes(true);
constexpr ByteClasses kSingleByteClasses(false);

// Removes quote pairs that enclose the whole text, one pair per pass.
std::string_view Unquote(std::string_view t, int32_t flag) {
  if (!(flag & (esUnquoteDouble | esUnquoteSingle)) || t.empty()) return t;
  for (;;) {
    const size_t before = t.size();
    const char first = t.front();
    const char last = t.back();
    if ((flag & esUnquoteDouble) && first == '"' && last == first) {
      t.remove_suffix(1);
      if (!t.empty()) t.remove_prefix(1);
    }
    if ((flag & esUnquoteSingle) && (first == '\'' || first == '`') && last == first) {
      t.remove_suffix(1);
      if (!t.empty()) t.remove_prefix(1);
    }
    if (t.size() < 2 || t.size() == before) return t;
  }
}

// The scan over the prepared text. Instead of inserting into and deleting
// from a working copy, it writes the text as the scan leaves it to out
// (behind region), reading the untouched rest from the input: the rules only
// ever change the character at the scan position or insert before it, so the
// working copy is always out[region..] followed by the input's remainder.
// Runs of bytes without a rule are copied whole.
class TScan {
 public:
  TScan(std::string& out, size_t region, std::string_view text, int32_t flag, bool utf8)
      : out_(out), region_(region), t_(text), flag_(flag), utf8_(utf8) {}

  void Run();

  bool needsQuotes = false;  // the text is not a plain number

 private:
  void Put(char c) { out_.push_back(c); }
  void Put2(char a, char b) {
    const char pair[2] = {a, b};
    out_.append(pair, 2);
  }
  bool Flag(int32_t bit) const { return (flag_ & bit) != 0; }
  // Nothing written yet: the scan is at the first character.
  bool AtFirst() const { return out_.size() == region_; }
  // The text is this one (ASCII) character at i: nothing before it, nothing after.
  bool Single(size_t i) const { return AtFirst() && i + 1 == t_.size(); }

  // One handler per rule; each returns the input bytes it took.
  size_t Rule(size_t i);
  size_t Point(size_t i);
  size_t Minus(size_t i);
  size_t Control(char c, size_t i);
  size_t Backslash(size_t i);
  size_t NonAscii(size_t i);
  void DoubleQuote(bool atLast);
  bool IsTypographicQuote(size_t i, size_t len) const;

  std::string& out_;
  const size_t region_;
  const std::string_view t_;
  const int32_t flag_;
  const bool utf8_;
  const bool escapeControl_ = Flag(esEscapeControl);
  const bool protect_ = Flag(esProtectBackslash);
  size_t points_ = 0;  // points seen
};

bool TScan::IsTypographicQuote(size_t i, size_t len) const {
  const auto* p = reinterpret_cast<const unsigned char*>(t_.data()) + i;
  if (!utf8_) return p[0] == 147 || p[0] == 148;
  return len == 3 && p[0] == 0xE2 && p[1] == 0x80 && (p[2] == 0x9C || p[2] == 0x9D);  // U+201C, U+201D
}

// Called with esEscapeDouble only.
void TScan::DoubleQuote(bool atLast) {
  const bool atFirst = AtFirst();
  // An enclosing pair survives when it is not to be removed. One end is this
  // quote itself; the other is compared as the text holds it now.
  if ((atFirst || atLast) && !Flag(esUnquoteDouble) && (atFirst || out_[region_] == '"') &&
      (atLast || t_.back() == '"')) {
    Put('"');
  } else {
    Put2('\\', '"');
  }
  needsQuotes = true;
}

size_t TScan::Point(size_t i) {
  if (points_ > 0 || Single(i)) needsQuotes = true;
  ++points_;
  Put('.');
  return 1;
}

size_t TScan::Minus(size_t i) {
  if (!AtFirst() || Single(i)) needsQuotes = true;
  Put('-');
  return 1;
}

// TAB, LF, CR and SUB; CR and CR LF alike become one \n.
size_t TScan::Control(char c, size_t i) {
  if (!escapeControl_) {
    Put(c);
    return 1;
  }
  needsQuotes = true;
  switch (c) {
    case '\t': Put2('\\', 't'); return 1;
    case '\x1a': Put2('\\', 'Z'); return 1;
    case '\r': Put2('\\', 'n'); return i + 1 < t_.size() && t_[i + 1] == '\n' ? 2 : 1;
    default: Put2('\\', 'n'); return 1;
  }
}

size_t TScan::Backslash(size_t i) {
  needsQuotes = true;
  if (protect_) {
    Put2('\\', '\\');
    return 1;
  }
  if (i + 1 < t_.size() && InEscapeSet(t_[i + 1])) {
    // The sequence is kept whole.
    Put2('\\', t_[i + 1]);
    return 2;
  }
  Put2('\\', '\\');
  return 1;
}

// A byte that may start a typographic quote.
size_t TScan::NonAscii(size_t i) {
  const size_t len = CharLen(t_, i, utf8_);
  const bool typographicQuote = IsTypographicQuote(i, len);
  if (typographicQuote && Flag(esEscapeDouble)) {
    DoubleQuote(i + len == t_.size());
    return len;
  }
  // A typographic quote left as it is marks nothing; any other character does.
  if (!typographicQuote) needsQuotes = true;
  out_.append(t_.data() + i, len);
  return len;
}

size_t TScan::Rule(size_t i) {
  const char c = t_[i];
  switch (c) {
    case '.': return Point(i);
    case '-': return Minus(i);
    case '\t':
    case '\n':
    case '\r':
    case '\x1a': return Control(c, i);
    case '"':
      if (!Flag(esEscapeDouble)) {
        Put(c);
        return 1;
      }
      DoubleQuote(i + 1 == t_.size());
      return 1;
    case '\\': return Backslash(i);
    case '\0':
      needsQuotes = true;
      if (protect_) {
        Put2('\\', '0');
      } else {
        Put(c);
      }
      return 1;
    default: return NonAscii(i);
  }
}

void TScan::Run() {
  const ByteClass* classes = utf8_ ? kUtf8Classes.of : kSingleByteClasses.of;
  const auto* bytes = reinterpret_cast<const unsigned char*>(t_.data());
  const size_t n = t_.size();
  for (size_t i = 0; i < n;) {
    size_t end = i;
    unsigned marks = 0;
    for (; end < n; ++end) {
      const ByteClass k = classes[bytes[end]];
      if (k == kRule) break;
      marks |= k;
    }
    if (end != i) {
      out_.append(t_.data() + i, end - i);
      if (marks != 0) needsQuotes = true;
      i = end;
      if (i == n) break;
    }
    i += Rule(i);
  }
}

// The text with its backslashes doubled and its NUL bytes as \0.
std::string Protected(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\0') {
      out += "\\0";
    } else {
      out += c;
    }
  }
  return out;
}

// Trim, where a NUL byte that will be written as \0 stays.
std::string_view TrimKeepingNul(std::string_view t) {
  const auto low = [](char c) { return static_cast<unsigned char>(c) <= 32 && c != '\0'; };
  while (!t.empty() && low(t.back())) t.remove_suffix(1);
  while (!t.empty() && low(t.front())) t.remove_prefix(1);
  return t;
}

}  // namespace

void AppendSimpleEscapeStr(std::string& out, std::string_view S, int32_t Flag, int32_t MaxLength,
                           const CodePage& codePage) {
  const bool utf8 = codePage.mode == TextMode::Utf8;
  std::string_view t = S;
  const bool protect = (Flag & esProtectBackslash) != 0;
  if (protect && MaxLength > 0 && t.size() * 2 > static_cast<size_t>(MaxLength)) {
    // The cut counts the protected form, which may end inside a pair: rare
    // enough to take a copy. No other rule sees the difference (a protected
    // character is no quote and no blank), so the scan protects by itself.
    const size_t grown = t.size() + static_cast<size_t>(std::count(t.begin(), t.end(), '\\')) +
                         static_cast<size_t>(std::count(t.begin(), t.end(), '\0'));
    if (grown > static_cast<size_t>(MaxLength)) {
      AppendSimpleEscapeStr(out, Protected(S), Flag & ~esProtectBackslash, MaxLength, codePage);
      return;
    }
  } else if (MaxLength > 0 && t.size() > static_cast<size_t>(MaxLength)) {
    t = t.substr(0, CharPrefixLen(t, static_cast<size_t>(MaxLength), utf8));
  }
  if (Flag & esTrim) t = protect ? TrimKeepingNul(t) : Trim(t);
  if (t.empty()) return;
  t = Unquote(t, Flag);

  // The opening quote is only known after the scan: keep its place.
  const bool quoting = (Flag & esQuoteAuto) != 0;
  const size_t base = out.size();
  const size_t need = base + t.size() + t.size() / 8 + 16;
  if (out.capacity() < need) out.reserve(need > 2 * out.capacity() ? need : 2 * out.capacity());
  if (quoting) out += '"';
  const size_t region = out.size();

  TScan scan(out, region, t, Flag, utf8);
  scan.Run();

  if (!quoting) return;
  if (!scan.needsQuotes) {
    out.erase(base, 1);
    return;
  }
  const std::string_view text = std::string_view(out).substr(region);
  const char quote = text.find('"') != std::string_view::npos && text.find('\'') == std::string_view::npos ? '\'' : '"';
  out[base] = quote;
  out += quote;
}

}  // namespace tablorn
