// Converting a UTF-16 configuration file to the locale's character set.
#include "app/config_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "ulib/error.h"

namespace tablorn {
namespace {

// Closes the converter when it goes.
struct Converter {
  iconv_t cd;
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

}  // namespace

std::string ConfigTextInCharset(const std::string& fileName, std::string text, const std::string& charset) {
  const std::string_view bytes = text;
  const bool little = bytes.starts_with("\xFF\xFE");
  if (!little && !bytes.starts_with("\xFE\xFF")) return text;
  const std::string encoding = little ? "UTF-16LE" : "UTF-16BE";
  const std::string described = "UTF-16 (" + std::string(little ? "little" : "big") + "-endian)";
  const Converter converter{iconv_open(charset.c_str(), encoding.c_str())};
  if (converter.cd == reinterpret_cast<iconv_t>(-1)) {
    throw Error("Error: the config-file \"" + fileName + "\" is " + described +
                    " text, which cannot be converted to the character set " + charset + "; nothing is written",
                ErrorKind::kRunError);
  }
  // Two bytes become at most four in any character set iconv knows.
  std::string out(bytes.size() * 2 + 16, '\0');
  char* in = text.data() + 2;
  size_t inLeft = text.size() - 2;
  char* to = out.data();
  size_t toLeft = out.size();
  if (iconv(converter.cd, &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1)) {
    const int error = errno;
    const std::string_view done(out.data(), out.size() - toLeft);
    const size_t line = 1 + static_cast<size_t>(std::count(done.begin(), done.end(), '\n'));
    const std::string what = error == EILSEQ && charset != "UTF-8"
                                 ? "a character that the character set " + charset + " does not have"
                                 : "broken UTF-16 (a lone surrogate or an odd last byte)";
    throw Error("Error: the config-file \"" + fileName + "\" is " + described + " text, and line " +
                    std::to_string(line) + " holds " + what + "; nothing is written",
                ErrorKind::kRunError);
  }
  out.resize(out.size() - toLeft);
  return out;
}

}  // namespace tablorn
