#include "ulib/escape.h"

#include "ulib/chars.h"
#include "ulib/codepage.h"
#include "ulib/names.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// Characters that, right after a backslash, form an escape sequence that is left alone.
inline bool InEscapeSet(char c) {
  switch (c) {
    case '"': case '%': case '\'': case '0': case 'Z': case '\\':
    case '_': case 'b': case 'n': case 'r': case 't': case 'z':
      return true;
    default:
      return false;
  }
}

// An ASCII character that only marks the text as no number and is copied:
// letters (but U and u when UNION is stripped), punctuation without a rule,
// the blank unless runs of blanks shrink, and the control characters
// without an escape.
inline bool IsPlainAscii(char c, bool stripStatement, bool squeezeSpaces) {
  switch (c) {
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      return true;  // after a plain character a digit changes nothing
    case ' ':
      return !squeezeSpaces;
    case '.': case '-': case '#': case '/': case ';': case '\t': case '\n': case '\r':
    case '\x1a': case '"': case '\'': case '\\':
      return false;
    case 'U': case 'u':
      return !stripStatement;
    default:
      return static_cast<unsigned char>(c) < 0x80;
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
  bool inDQ = false;         // an odd count of double quotes seen
  bool inSQ = false;         // an odd count of apostrophes seen
  size_t inDI = 0;           // position of the last double quote seen
  size_t inSI = 0;           // position of the last apostrophe seen

 private:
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
  void DoubleQuote(bool atLast);
  void Apostrophe(bool atLast);
  bool IsTypographicQuote(size_t i, size_t len) const;

  std::string& out_;
  const size_t region_;
  const std::string_view t_;
  const int32_t flag_;
  const bool utf8_;
  size_t outChars_ = 0;  // characters written; the scan position is outChars_ + 1
};

bool TScan::IsTypographicQuote(size_t i, size_t len) const {
  const auto* p = reinterpret_cast<const unsigned char*>(t_.data()) + i;
  if (!utf8_) return p[0] == 147 || p[0] == 148;
  return len == 3 && p[0] == 0xE2 && p[1] == 0x80 && (p[2] == 0x9C || p[2] == 0x9D);  // U+201C, U+201D
}

void TScan::DoubleQuote(bool atLast) {
  inDI = outChars_ + 1;
  inDQ = !inDQ;
  const bool atFirst = outChars_ == 0;
  // An enclosing pair survives when it is not to be removed. One end is this
  // quote itself; the other is compared as the text holds it now.
  if ((atFirst || atLast) && !Flag(esUnquoteDouble) && (atFirst || out_[region_] == '"') &&
      (atLast || t_.back() == '"')) {
    Put('"');
  } else if (Flag(esEscapeDouble)) {
    Put2('\\', '"');
  } else {
    out_ += "&quot;";
    outChars_ += 6;
  }
  needsQuotes = true;
}

void TScan::Apostrophe(bool atLast) {
  needsQuotes = true;
  if (!Flag(esEscapeSingle)) {
    Put('\'');
    return;
  }
  inSI = outChars_ + 1;
  inSQ = !inSQ;
  const bool atFirst = outChars_ == 0;
  if ((atFirst || atLast) && !Flag(esUnquoteSingle) && (atFirst || out_[region_] == '\'') &&
      (atLast || t_.back() == '\'')) {
    Put('\'');
  } else {
    Put2('\\', '\'');
  }
}

void TScan::Run() {
  const size_t n = t_.size();
  size_t points = 0;
  const bool cutComment = Flag(esCutComment);
  const bool escapeControl = Flag(esEscapeControl);
  const bool stripStatement = Flag(esStripStatement);
  const bool squeezeSpaces = Flag(esSqueezeSpaces);
  bool cut = false;
  size_t i = 0;
  while (i < n && !cut) {
    const char c = t_[i];
    const size_t len = CharLen(t_, i, utf8_);
    const bool hasNext = i + len < n;
    const char next = hasNext ? t_[i + len] : '\0';  // only ever compared with ASCII
    // The text is one character long: nothing before the scan position, nothing after.
    const bool single = outChars_ == 0 && !hasNext;
    size_t taken = 1;                                // input bytes consumed (several only for ASCII pairs)
    switch (c) {
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        Put(c);
        break;
      case '.':
        if (points > 0 || single) needsQuotes = true;
        ++points;
        Put(c);
        break;
      case '-':
        if (cutComment && next == '-' && !inDQ && !inSQ) {
          cut = true;
        } else {
          if (outChars_ > 0 || single) needsQuotes = true;
          Put(c);
        }
        break;
      case '#':
        if (cutComment && !inDQ && !inSQ) {
          cut = true;
        } else {
          needsQuotes = true;
          Put(c);
        }
        break;
      case '/':
        if (cutComment && next == '*' && !inDQ && !inSQ) {
          cut = true;
        } else {
          needsQuotes = true;
          Put(c);
        }
        break;
      case ';':
        if (!Flag(esStripStatement)) {
          needsQuotes = true;
          Put(c);
        }
        break;
      case ' ':
        needsQuotes = true;
        // Of a run of blanks only the last one stays.
        if (!(Flag(esSqueezeSpaces) && next == ' ')) Put(c);
        break;
      case '\t':
      case '\n':
      case '\x1a':
        if (escapeControl) {
          needsQuotes = true;
          Put2('\\', c == '\t' ? 't' : c == '\n' ? 'n' : 'Z');
        } else {
          Put(c);
        }
        break;
      case '\r':
        if (escapeControl) {
          needsQuotes = true;
          Put2('\\', 'n');  // CR and CR LF alike become one \n
          if (next == '\n') taken = 2;
        } else {
          Put(c);
        }
        break;
      case '"':
        if (Flag(esEscapeDouble | esHtmlQuot)) DoubleQuote(!hasNext);
        else Put(c);
        break;
      case '\'':
        Apostrophe(!hasNext);
        break;
      case '\\':
        // The quote after a backslash counts for the quote states, whatever the flags.
        if (hasNext && next == '"') {
          inDI = outChars_ + 1;
          inDQ = !inDQ;
        } else if (hasNext && next == '\'') {
          inSI = outChars_ + 1;
          inSQ = !inSQ;
        }
        // Unlike the other deletions, a dropped sequence still marks the text.
        needsQuotes = true;
        if (hasNext && InEscapeSet(next)) {
          taken = 2;  // the sequence is kept (or dropped) whole
          if (!Flag(esDropEscapes)) Put2(c, next);
        } else {
          Put2('\\', '\\');
        }
        break;
      case 'U':
      case 'u':
        if (Flag(esStripStatement) && n - i >= 6 && SameTextAscii(t_.substr(i, 6), "UNION ")) {
          taken = 6;
          break;
        }
        [[fallthrough]];
      default:
        if (static_cast<unsigned char>(c) < 0x80) {
          // Letters, other punctuation, other control characters. The
          // ordinary characters after it take no rule of their own beyond
          // this one: copy them in one go.
          needsQuotes = true;
          size_t end = i + 1;
          while (end < n && IsPlainAscii(t_[end], stripStatement, squeezeSpaces)) ++end;
          out_.append(t_.data() + i, end - i);
          outChars_ += end - i;
          taken = end - i;
        } else if (IsTypographicQuote(i, len)) {
          if (Flag(esEscapeDouble | esHtmlQuot)) {
            DoubleQuote(!hasNext);
          } else {
            out_.append(t_.data() + i, len);
            ++outChars_;
          }
          taken = len;
        } else {
          // Any other character of the code page, or a stray byte.
          needsQuotes = true;
          out_.append(t_.data() + i, len);
          ++outChars_;
          taken = len;
        }
        break;
    }
    if (cut) break;
    i += taken;
  }
  if (cut && Flag(esTrim)) {
    while (out_.size() > region_ && static_cast<unsigned char>(out_.back()) <= 32) out_.pop_back();
    size_t lead = region_;
    while (lead < out_.size() && static_cast<unsigned char>(out_[lead]) <= 32) ++lead;
    out_.erase(region_, lead - region_);
  }
}

}  // namespace

void AppendSimpleEscapeStr(std::string& out, std::string_view S, int32_t Flag, int32_t MaxLength) {
  const bool utf8 = IsUtf8Mode();
  std::string_view t = S;
  if (MaxLength > 0 && t.size() > static_cast<size_t>(MaxLength)) {
    t = t.substr(0, CharPrefixLen(t, static_cast<size_t>(MaxLength), utf8));
  }
  if (Flag & esTrim) t = Trim(t);
  if (t.empty()) {
    if (Flag & esQuoteDouble) out += "\"\"";
    return;
  }
  t = Unquote(t, Flag);

  // The opening quote is only known after the scan: keep its place.
  const bool quoting = (Flag & (esQuoteDouble | esQuoteAuto)) != 0;
  const size_t base = out.size();
  const size_t need = base + t.size() + t.size() / 8 + 16;
  if (out.capacity() < need) out.reserve(need > 2 * out.capacity() ? need : 2 * out.capacity());
  if (quoting) out += '"';
  const size_t region = out.size();

  TScan scan(out, region, t, Flag, utf8);
  scan.Run();

  if (Flag & esCloseQuotes) {
    const std::string_view sd = (Flag & esEscapeDouble) ? "\\\"" : "\"";
    const std::string_view ss = (Flag & esEscapeSingle) ? "\\'" : "'";
    if (scan.inDQ && scan.inSQ && (Flag & esEscapeDouble) && (Flag & esEscapeSingle)) {
      // The quote opened last is closed first.
      if (scan.inDI < scan.inSI) {
        out += ss;
        out += sd;
      } else {
        out += sd;
        out += ss;
      }
      scan.inDQ = scan.inSQ = false;
    }
    if (scan.inDQ) out += sd;
    if (scan.inSQ) out += ss;
  }

  if (Flag & (esToASCII | esToIdentifier)) {
    std::string text = out.substr(region);
    if (Flag & esToASCII) text = StrToASCII(text);
    if (Flag & esToIdentifier) text = StrToIdentifier(text, idNoLeadingDigit, kFieldNameMax);
    out.replace(region, std::string::npos, text);
  }

  if (!quoting) return;
  if (!scan.needsQuotes) {
    out.erase(base, 1);
    return;
  }
  char quote = '"';
  if (!(Flag & esQuoteDouble)) {
    const std::string_view text = std::string_view(out).substr(region);
    if (text.find('"') != std::string_view::npos && text.find('\'') == std::string_view::npos) quote = '\'';
  }
  out[base] = quote;
  out += quote;
}

std::string SimpleEscapeStr(std::string_view S, int32_t Flag, int32_t MaxLength) {
  std::string out;
  AppendSimpleEscapeStr(out, S, Flag, MaxLength);
  return out;
}

}  // namespace tablorn
