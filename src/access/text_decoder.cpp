// Decoding stored text: UCS-2, its compressed form and Jet 3 code pages, then iconv.
#include "access/text_decoder.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "ulib/chars.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::access::detail {
namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);

// Output is made in a block on the stack and appended: growing the string
// first for the worst case would fill three bytes a unit with zeros.
constexpr std::size_t kBlockUnits = 256;

// Eight input bytes that hold no byte >= 0x80 (mask 0x80...80) or four
// UTF-16 units below 0x80 (mask 0xFF80FF80...), read as one word.
inline bool NoBitsOf(const std::uint8_t* p, std::uint64_t mask) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return (word & mask) == 0;
}

// Plain UTF-16LE code units; a high surrogate pairs with the next unit.
void AppendUtf16(const std::uint8_t* p, std::size_t units, std::string& out) {
  // A unit takes at most three bytes; a pair that starts in the block's last
  // unit takes four. Eight bytes stored for eight units fit in their room.
  char block[3 * kBlockUnits + 1];
  std::size_t i = 0;
  while (i < units) {
    const std::size_t end = std::min(units, i + kBlockUnits);
    char* w = block;
    while (i < end) {
#ifdef __SSE2__
      // The ASCII units among the next eight up to the first other one,
      // narrowed at once (all eight bytes are stored; `w` moves past the
      // ASCII ones only).
      if (i + 8 <= end) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2 * i));
        const __m128i high = _mm_and_si128(eight, _mm_set1_epi16(static_cast<short>(0xFF80)));
        const auto other =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128()))) ^ 0xFFFFu;
        const std::size_t ascii = other == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(other)) / 2;
        if (ascii > 0) {
          _mm_storel_epi64(reinterpret_cast<__m128i*>(w), _mm_packus_epi16(eight, eight));
          w += ascii;
          i += ascii;
          continue;
        }
      }
#endif
      if (i + 4 <= end && NoBitsOf(p + 2 * i, 0xFF80FF80FF80FF80u)) {
        // The low bytes of the four units, in their order (little-endian).
        std::uint64_t four;
        std::memcpy(&four, p + 2 * i, 8);
        const auto bytes = static_cast<std::uint32_t>((four & 0xFF) | ((four >> 8) & 0xFF00) |
                                                      ((four >> 16) & 0xFF0000) | ((four >> 24) & 0xFF000000));
        std::memcpy(w, &bytes, 4);
        w += 4;
        i += 4;
        continue;
      }
      std::uint32_t c = static_cast<std::uint32_t>(p[2 * i] | (p[2 * i + 1] << 8));
      ++i;
      if (c < 0x80) {
        *w++ = static_cast<char>(c);
      } else if (c < 0x800) {
        w[0] = static_cast<char>(0xC0 | (c >> 6));
        w[1] = static_cast<char>(0x80 | (c & 0x3F));
        w += 2;
      } else if (c < 0xD800 || c > 0xDFFF) {
        w[0] = static_cast<char>(0xE0 | (c >> 12));
        w[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        w[2] = static_cast<char>(0x80 | (c & 0x3F));
        w += 3;
      } else {
        if (c <= 0xDBFF && i < units) {
          const std::uint32_t low = static_cast<std::uint32_t>(p[2 * i] | (p[2 * i + 1] << 8));
          if (low >= 0xDC00 && low <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
          }
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        w += EncodeUtf8(c, w);
      }
    }
    out.append(block, static_cast<std::size_t>(w - block));
  }
}

// Single bytes as the code points 1..255 (one or two bytes of UTF-8 each).
void AppendLatin1(const std::uint8_t* p, std::size_t size, std::string& out) {
  char block[2 * kBlockUnits];
  std::size_t i = 0;
  while (i < size) {
    const std::size_t end = std::min(size, i + kBlockUnits);
    char* w = block;
    while (i < end) {
      if (i + 8 <= end && NoBitsOf(p + i, 0x8080808080808080u)) {
        std::memcpy(w, p + i, 8);
        w += 8;
        i += 8;
        continue;
      }
      const std::uint8_t c = p[i++];
      if (c < 0x80) {
        *w++ = static_cast<char>(c);
      } else {
        *w++ = static_cast<char>(0xC0 | (c >> 6));
        *w++ = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    out.append(block, static_cast<std::size_t>(w - block));
  }
}

// Compressed form: after FF FE, runs of single bytes (code points 1..255)
// alternate with runs of UTF-16 units; each 00 byte switches the mode.
void AppendCompressed(const std::uint8_t* p, std::size_t size, std::string& out) {
  bool compressed = true;
  std::size_t i = 2;
  while (i < size) {
    if (p[i] == 0) {
      compressed = !compressed;
      ++i;
    } else if (compressed) {
      std::size_t end = i;
      while (end < size && p[end] != 0) ++end;
      AppendLatin1(p + i, end - i, out);
      i = end;
    } else {
      std::size_t end = i;
      while (end + 1 < size && p[end] != 0) end += 2;
      AppendUtf16(p + i, (end - i) / 2, out);
      if (end + 1 >= size && end < size && p[end] != 0) break;  // a trailing odd byte
      i = end;
    }
  }
}

// Appends the conversion of all input; `skip` handles what does not
// convert (it must consume input).
template <typename Skip>
void ConvertAll(iconv_t cd, const char* data, std::size_t size, std::string& out, Skip skip) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const char* in = data;
  std::size_t inLeft = size;
  while (inLeft > 0) {
    char buf[1024];
    char* outPtr = buf;
    std::size_t outLeft = sizeof buf;
    char* inPtr = const_cast<char*>(in);
    const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    in = inPtr;
    out.append(buf, static_cast<std::size_t>(outPtr - buf));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) skip(in, inLeft, out);
  }
}

}  // namespace

void AppendUcs2AsUtf8(const std::uint8_t* data, std::size_t size, std::string& out) {
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    AppendCompressed(data, size, out);
  } else {
    AppendUtf16(data, size / 2, out);
  }
}

std::string CodePageCharset(int codePage) {
  switch (codePage) {
    case 0: return "CP1252";
    // clang-format off
    case 437: case 737: case 775: case 850: case 852: case 855: case 857: case 860: case 861: case 862:
    case 863: case 864: case 865: case 866: case 869: case 874: case 932: case 936: case 949: case 950:
    case 1250: case 1251: case 1252: case 1253: case 1254: case 1255: case 1256: case 1257: case 1258:
      return "CP" + std::to_string(codePage);
    // clang-format on
    default: return "";
  }
}

TextDecoder::TextDecoder(int codePage, const std::string& targetCharset) : unicode_(codePage == 0) {
  const std::string target = LowerAscii(targetCharset);
  if (target != "utf-8" && target != "utf8") {
    toTarget_ = iconv_open((targetCharset + "//TRANSLIT").c_str(), "UTF-8");
    if (toTarget_ == kNoIconv) throw Error("unknown character set \"" + targetCharset + "\"");
  }
  if (unicode_) return;
  std::string charset = CodePageCharset(codePage);
  if (charset.empty()) charset = "CP1252";  // Access's own default
  fromCodePage_ = iconv_open("UTF-8", charset.c_str());
  if (fromCodePage_ == kNoIconv) throw Error("code page " + std::to_string(codePage) + " is not available");
  // A byte that does not convert on its own (a lead byte) makes the code
  // page multi-byte; unassigned bytes become U+FFFD.
  for (int b = 0; b < 256 && singleByte_; ++b) {
    char in[1] = {static_cast<char>(b)};
    char outBuf[8];
    char* inPtr = in;
    char* outPtr = outBuf;
    std::size_t inLeft = 1, outLeft = sizeof outBuf;
    iconv(fromCodePage_, nullptr, nullptr, nullptr, nullptr);
    const std::size_t r = iconv(fromCodePage_, &inPtr, &inLeft, &outPtr, &outLeft);
    std::string utf8;
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == EINVAL) singleByte_ = false;
      utf8 = "\xEF\xBF\xBD";
    } else {
      utf8.assign(outBuf, static_cast<std::size_t>(outPtr - outBuf));
    }
    table_[b][3] = static_cast<char>(utf8.size());
    std::memcpy(table_[b], utf8.data(), utf8.size() > 3 ? 3 : utf8.size());
  }
}

TextDecoder::~TextDecoder() {
  if (fromCodePage_ != kNoIconv) iconv_close(fromCodePage_);
  if (toTarget_ != kNoIconv) iconv_close(toTarget_);
}

void TextDecoder::AppendCodePage(const std::uint8_t* data, std::size_t size, std::string& out) {
  if (singleByte_) {
    for (std::size_t i = 0; i < size; ++i) {
      const std::uint8_t b = data[i];
      if (b < 0x80) {
        out.push_back(static_cast<char>(b));
      } else {
        out.append(table_[b], static_cast<std::size_t>(table_[b][3]));
      }
    }
    return;
  }
  ConvertAll(fromCodePage_, reinterpret_cast<const char*>(data), size, out,
             [](const char*& in, std::size_t& inLeft, std::string& to) {
               to += "\xEF\xBF\xBD";  // an invalid or cut sequence
               ++in;
               --inLeft;
             });
}

void TextDecoder::DecodeUtf8(const std::uint8_t* data, std::size_t size, std::string& out) {
  out.clear();
  if (unicode_) {
    AppendUcs2AsUtf8(data, size, out);
  } else {
    AppendCodePage(data, size, out);
  }
}

void TextDecoder::Decode(const std::uint8_t* data, std::size_t size, std::string& out) {
  DecodeUtf8(data, size, out);
  if (toTarget_ != kNoIconv) ConvertToTarget(out);
}

void TextDecoder::ConvertToTarget(std::string& text) {
  scratch_.clear();
  ConvertAll(toTarget_, text.data(), text.size(), scratch_, [](const char*& in, std::size_t& inLeft, std::string& to) {
    // Nothing fits: one "?" for the whole UTF-8 sequence.
    to.push_back('?');
    do {
      ++in;
      --inLeft;
    } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
  });
  text.swap(scratch_);
}

}  // namespace tablorn::access::detail
