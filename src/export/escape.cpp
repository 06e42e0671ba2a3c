// The escaping of a text value for a MySQL statement.
#include "export/escape.h"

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

// An ASCII character that only marks the text as no number and is copied:
// letters, the blank, punctuation without a rule, and the control
// characters without an escape.
inline bool IsPlainAscii(char c) {
  switch (c) {
    // clang-format off
    case '.': case '-': case '\t': case '\n': case '\r': case '\x1a': case '"': case '\\':
      return false;
    default:
      return static_cast<unsigned char>(c) < 0x80;  // after a plain character a digit changes nothing
      // clang-format on
  }
}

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
class TScan {
 public:
  TScan(std::string& out, size_t region, std::string_view text, int32_t flag, bool utf8)
      : out_(out), region_(region), t_(text), flag_(flag), utf8_(utf8) {}

  void Run();

  bool needsQuotes = false;  // the text is not a plain number

 private:
  // The character at the scan position and what follows it.
  struct At {
    size_t i;      // its byte offset in the input
    size_t len;    // its byte length
    bool hasNext;  // a character follows
  };

  void Put(char c) {
    out_.push_back(c);
    ++outChars_;
  }
  void Put2(char a, char b) {
    const char pair[2] = {a, b};
    out_.append(pair, 2);
    outChars_ += 2;
  }
  bool Flag(int32_t bit) const { return (flag_ & bit) != 0; }
  // The first byte of the character that follows, else NUL; only ever
  // compared with ASCII.
  char Next(const At& at) const { return at.hasNext ? t_[at.i + at.len] : '\0'; }
  // The text is this one character: nothing before it, nothing after.
  bool Single(const At& at) const { return outChars_ == 0 && !at.hasNext; }

  // One handler per character class; each returns the input bytes it took.
  size_t Step(const At& at);
  size_t Point(const At& at);
  size_t Minus(const At& at);
  size_t Control(char c, const At& at);
  size_t Backslash(const At& at);
  // Called for most characters: kept inline in the scan loop.
  [[gnu::always_inline]] size_t AsciiRun(size_t i);
  [[gnu::always_inline]] size_t NonAscii(size_t i, size_t len, bool hasNext);
  void DoubleQuote(bool atLast);
  bool IsTypographicQuote(size_t i, size_t len) const;

  std::string& out_;
  const size_t region_;
  const std::string_view t_;
  const int32_t flag_;
  const bool utf8_;
  const bool escapeControl_ = Flag(esEscapeControl);
  size_t outChars_ = 0;  // characters written; the scan position is outChars_ + 1
  size_t points_ = 0;    // points seen
};

bool TScan::IsTypographicQuote(size_t i, size_t len) const {
  const auto* p = reinterpret_cast<const unsigned char*>(t_.data()) + i;
  if (!utf8_) return p[0] == 147 || p[0] == 148;
  return len == 3 && p[0] == 0xE2 && p[1] == 0x80 && (p[2] == 0x9C || p[2] == 0x9D);  // U+201C, U+201D
}

// Called with esEscapeDouble only.
void TScan::DoubleQuote(bool atLast) {
  const bool atFirst = outChars_ == 0;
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

size_t TScan::Point(const At& at) {
  if (points_ > 0 || Single(at)) needsQuotes = true;
  ++points_;
  Put('.');
  return 1;
}

size_t TScan::Minus(const At& at) {
  if (outChars_ > 0 || Single(at)) needsQuotes = true;
  Put('-');
  return 1;
}

// TAB, LF, CR and SUB; CR and CR LF alike become one \n.
size_t TScan::Control(char c, const At& at) {
  if (!escapeControl_) {
    Put(c);
    return 1;
  }
  needsQuotes = true;
  switch (c) {
    case '\t': Put2('\\', 't'); return 1;
    case '\x1a': Put2('\\', 'Z'); return 1;
    case '\r': Put2('\\', 'n'); return Next(at) == '\n' ? 2 : 1;
    default: Put2('\\', 'n'); return 1;
  }
}

size_t TScan::Backslash(const At& at) {
  const char next = Next(at);
  needsQuotes = true;
  if (at.hasNext && InEscapeSet(next)) {
    // The sequence is kept whole.
    Put2('\\', next);
    return 2;
  }
  Put2('\\', '\\');
  return 1;
}

// Letters and the other ASCII characters without a rule of their own.
inline size_t TScan::AsciiRun(size_t i) {
  // The ordinary characters after it take no rule of their own beyond this
  // one: copy them in one go.
  needsQuotes = true;
  size_t end = i + 1;
  while (end < t_.size() && IsPlainAscii(t_[end])) ++end;
  out_.append(t_.data() + i, end - i);
  outChars_ += end - i;
  return end - i;
}

// Any character beyond ASCII, or a stray byte.
inline size_t TScan::NonAscii(size_t i, size_t len, bool hasNext) {
  const bool typographicQuote = IsTypographicQuote(i, len);
  if (typographicQuote && Flag(esEscapeDouble)) {
    DoubleQuote(!hasNext);
    return len;
  }
  // A typographic quote left as it is marks nothing; any other character does.
  if (!typographicQuote) needsQuotes = true;
  out_.append(t_.data() + i, len);
  ++outChars_;
  return len;
}

size_t TScan::Step(const At& at) {
  const char c = t_[at.i];
  if (static_cast<unsigned char>(c) >= 0x80) return NonAscii(at.i, at.len, at.hasNext);
  switch (c) {
    // clang-format off
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      Put(c);
      return 1;
    case '.': return Point(at);
    case '-': return Minus(at);
    case '\t': case '\n': case '\r': case '\x1a': return Control(c, at);
    // clang-format on
    case '"':
      if (!Flag(esEscapeDouble)) {
        Put(c);
        return 1;
      }
      DoubleQuote(!at.hasNext);
      return 1;
    case '\\': return Backslash(at);
    default: return AsciiRun(at.i);
  }
}

void TScan::Run() {
  const size_t n = t_.size();
  for (size_t i = 0; i < n;) {
    const size_t len = CharLen(t_, i, utf8_);
    i += Step(At{i, len, i + len < n});
  }
}

}  // namespace

void AppendSimpleEscapeStr(std::string& out, std::string_view S, int32_t Flag, int32_t MaxLength,
                           const CodePage& codePage) {
  const bool utf8 = codePage.mode == TextMode::Utf8;
  std::string_view t = S;
  if (MaxLength > 0 && t.size() > static_cast<size_t>(MaxLength)) {
    t = t.substr(0, CharPrefixLen(t, static_cast<size_t>(MaxLength), utf8));
  }
  if (Flag & esTrim) t = Trim(t);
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
