// Stored text turned into UTF-8 or the character set the user asked for.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tablorn::access::detail {

// Turns stored text into UTF-8 and, when asked, into another character set.
// Jet 4 and ACE store UCS-2 (UTF-16 with surrogate pairs), optionally in the
// compressed form that starts with FF FE; Jet 3 stores bytes of the
// database's code page.
class TextDecoder {
 public:
  // codePage: Jet 3's code page, or 0 for Unicode text.
  TextDecoder(int codePage, const std::string& targetCharset);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // Replaces `out` with the text of the stored bytes in the target set.
  void Decode(const std::uint8_t* data, std::size_t size, std::string& out);
  // The same, always to UTF-8 (names, properties, catalog texts).
  void DecodeUtf8(const std::uint8_t* data, std::size_t size, std::string& out);

 private:
  void AppendCodePage(const std::uint8_t* data, std::size_t size, std::string& out);
  void ConvertToTarget(std::string& text);

  bool unicode_;
  // Jet 3: UTF-8 of every byte of a single-byte code page (up to 3 bytes and
  // a length each); multi-byte code pages go through iconv.
  char table_[256][4] = {};
  bool singleByte_ = true;
  iconv_t fromCodePage_ = reinterpret_cast<iconv_t>(-1);
  iconv_t toTarget_ = reinterpret_cast<iconv_t>(-1);
  std::string scratch_;
};

// Appends the UTF-8 form of UCS-2 text (compressed or not). Broken
// surrogates become U+FFFD; a trailing odd byte is dropped.
void AppendUcs2AsUtf8(const std::uint8_t* data, std::size_t size, std::string& out);

// The iconv name of a Windows code page number ("CP1252"), or "" if unknown.
std::string CodePageCharset(int codePage);

}  // namespace tablorn::access::detail
