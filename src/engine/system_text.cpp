// Converting texts between UTF-8 and the system's character set with iconv.
#include "engine/system_text.h"

#include <cerrno>

#include "ulib/codepage.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

iconv_t Open(const std::string& to, const std::string& from) {
  iconv_t cd = iconv_open((to + "//TRANSLIT").c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) throw Error("Can not convert text from " + from + " to " + to);
  return cd;
}

// Converts all of `text`; a sequence that does not fit becomes one "?".
void Convert(iconv_t cd, std::string_view text, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  size_t written = out.size();
  out.resize(written + inLeft + 16);
  while (inLeft > 0) {
    char* dst = out.data() + written;
    size_t dstLeft = out.size() - written;
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    written = static_cast<size_t>(dst - out.data());
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 16);
      continue;
    }
    if (written == out.size()) out.resize(out.size() + 16);
    out[written++] = '?';
    do {
      ++in;
      --inLeft;
    } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(written + 16);
  char* dst = out.data() + written;
  size_t dstLeft = 16;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);  // a stateful set's closing bytes
  out.resize(static_cast<size_t>(dst - out.data()));
}

}  // namespace

SystemText::SystemText(const CodePage& codePage) {
  const std::string& charset = codePage.charset;
  if (codePage.mode == TextMode::Utf8 || SameTextAscii(charset, "UTF-8") || SameTextAscii(charset, "UTF8")) return;
  toSystem_ = Open(charset, "UTF-8");
  toUtf8_ = Open("UTF-8", charset);
}

SystemText::~SystemText() {
  if (toSystem_ != kNone) iconv_close(toSystem_);
  if (toUtf8_ != kNone) iconv_close(toUtf8_);
}

void SystemText::AppendToSystem(std::string_view utf8, std::string& out) {
  if (toSystem_ == kNone) {
    out.append(utf8);
  } else if (!utf8.empty()) {
    Convert(toSystem_, utf8, out);
  }
}

std::string SystemText::ToUtf8(std::string_view text) {
  std::string out;
  if (toUtf8_ == kNone) return std::string(text);
  Convert(toUtf8_, text, out);
  return out;
}

RegionalSettings InUtf8(const RegionalSettings& system, SystemText& text) {
  RegionalSettings utf8{system.format, CodePage{TextMode::Utf8, "UTF-8"}};
  if (text.IsUtf8()) return utf8;
  TFormatSettings& s = utf8.format;
  for (std::string* t : {&s.DateSeparator, &s.TimeSeparator, &s.ShortDateFormat, &s.LongDateFormat, &s.ShortTimeFormat,
                         &s.LongTimeFormat, &s.TimeAMString, &s.TimePMString}) {
    *t = text.ToUtf8(*t);
  }
  for (auto* names : {&s.ShortMonthNames, &s.LongMonthNames}) {
    for (std::string& n : *names) n = text.ToUtf8(n);
  }
  for (auto* names : {&s.ShortDayNames, &s.LongDayNames}) {
    for (std::string& n : *names) n = text.ToUtf8(n);
  }
  return utf8;
}

}  // namespace tablorn::engine::detail
