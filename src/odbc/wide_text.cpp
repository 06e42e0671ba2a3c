// Converting UTF-16 text with iconv, transliterating what does not fit.
#include "odbc/wide_text.h"

#include <cerrno>

#include "ulib/error.h"

namespace tablorn {

namespace {

const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);

}  // namespace

WideTextConverter::~WideTextConverter() {
  if (cd_ != kClosed) iconv_close(cd_);
}

void WideTextConverter::Append(std::string_view utf16, std::string& out) {
  if (utf16.empty()) return;
  if (cd_ == kClosed) {
    const std::string& charset = charset_;
    cd_ = iconv_open((charset + "//TRANSLIT").c_str(), "UTF-16LE");
    if (cd_ == kClosed) cd_ = iconv_open(charset.c_str(), "UTF-16LE");
    if (cd_ == kClosed) throw Error("Can not convert UTF-16 text to the character set " + charset);
  }
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(utf16.data());
  size_t inLeft = utf16.size();
  size_t start = out.size();
  // Most code pages need at most 3 bytes per UTF-16 code unit; grow if not.
  out.resize(start + inLeft * 2 + 8);
  size_t written = start;
  while (inLeft > 0) {
    char* dst = out.data() + written;
    size_t dstLeft = out.size() - written;
    const size_t rc = iconv(cd_, &in, &inLeft, &dst, &dstLeft);
    written = static_cast<size_t>(dst - out.data());
    if (rc != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() + inLeft * 2 + 16);
    } else {
      // EILSEQ: a unit with no character here (a lone surrogate, or nothing
      // that fits); EINVAL: an incomplete unit or pair at the end.
      if (out.size() - written < 1) out.resize(out.size() + 16);
      out[written++] = '?';
      const size_t skip = (errno == EILSEQ && inLeft >= 4 && (static_cast<unsigned char>(in[1]) & 0xFC) == 0xD8 &&
                           (static_cast<unsigned char>(in[3]) & 0xFC) == 0xDC)
                              ? 4
                              : (inLeft >= 2 ? 2 : inLeft);
      in += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
  }
  // Flush any shift state.
  char* dst = out.data() + written;
  size_t dstLeft = out.size() - written;
  if (dstLeft < 8) {
    out.resize(out.size() + 8);
    dst = out.data() + written;
    dstLeft = out.size() - written;
  }
  iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
  written = static_cast<size_t>(dst - out.data());
  out.resize(written);
}

}  // namespace tablorn
