// Telling an Access database and a configuration file apart by their first bytes.
#include "app/file_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "app/ini_file.h"
#include "app/option_table.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// A configuration file shows what it is well within its first 64 KiB.
constexpr size_t kLookAhead = 64 * 1024;

// Up to `limit` bytes from the start of a regular file; empty otherwise.
// O_NONBLOCK keeps a FIFO at the path from stopping the run.
std::string FirstBytes(const std::string& path, size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  std::string bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    bytes.resize(limit);
    size_t got = 0;
    while (got < limit) {
      const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  ::close(fd);
  return bytes;
}

bool IsAccessHeader(std::string_view bytes) {
  // Page 0 of every Jet 3, Jet 4 and ACE file.
  constexpr std::string_view kMagic("\x00\x01\x00\x00", 4);
  const std::string_view engine = bytes.substr(std::min<size_t>(4, bytes.size()), 15);
  return bytes.substr(0, 4) == kMagic && (engine == "Standard Jet DB" || engine == "Standard ACE DB");
}

}  // namespace

bool IsAccessDatabaseFile(const std::string& path) { return IsAccessHeader(FirstBytes(path, 19)); }

bool IsConfigurationFile(const std::string& path) {
  std::string bytes = FirstBytes(path, kLookAhead);
  if (IsAccessHeader(bytes)) return false;
  // A cut last line could be half a key.
  if (bytes.size() == kLookAhead) bytes.resize(bytes.find_last_of("\r\n") + 1);
  for (const TIniFile::Section& section : TIniFile::Parse(bytes)) {
    for (const TIniFile::Key& key : TIniFile::Keys(section.body)) {
      if (!key.name.empty() && FindOption(LowerAscii(key.name)) != nullptr) return true;
    }
  }
  return false;
}

}  // namespace tablorn
