// The Access reader on arbitrary bytes: open, list every table (system
// tables included), describe it and read every value of every row. Any
// outcome but a clean result or a tablorn::Error is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "access/row_cursor.h"
#include "ulib/error.h"

namespace {

// The input as a file without touching the disk.
class MemoryFile {
 public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(memfd_create("fuzz.mdb", MFD_CLOEXEC)) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < size) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
  }
  ~MemoryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }
  bool Ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

void ReadEverything(const std::string& path) {
  const tablorn::access::Database db(path);
  std::string text;
  for (const std::string& name : db.TableNames(true)) {
    try {
      const tablorn::access::TableDef table = db.Table(name);
      tablorn::access::RowCursor rows(db, table);
      while (rows.Next()) {
        for (int i = 0; i < static_cast<int>(table.columns.size()); ++i) {
          text.clear();
          tablorn::access::AppendCanonicalText(rows, i, text);
        }
      }
    } catch (const tablorn::Error&) {
      // A damaged table; the others are still read.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  if (!file.Ok()) return 0;
  try {
    ReadEverything(file.Path());
  } catch (const tablorn::Error&) {
  }
  return 0;
}
