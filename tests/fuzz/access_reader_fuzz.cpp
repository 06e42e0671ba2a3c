// The Access reader on arbitrary bytes: open, list every table (system
// tables included), describe it and read every value of every row. Any
// outcome but a clean result or a tablorn::Error is a finding. Besides
// libFuzzer's byte changes, inputs are damaged page by page as disks and
// broken copies damage them: pages zeroed, copied over others, given
// another owner or type, the file cut at a page boundary.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "access/format.h"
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

using tablorn::access::PageType;

// The pages of the given type; all pages but the header for kHeader.
std::vector<std::size_t> PagesOf(const std::uint8_t* data, std::size_t pages, std::size_t pageSize, PageType type) {
  std::vector<std::size_t> found;
  for (std::size_t page = 1; page < pages; ++page) {
    if (type == PageType::kHeader || data[page * pageSize] == static_cast<std::uint8_t>(type)) found.push_back(page);
  }
  return found;
}

// One page-level damage; the new size (unchanged but for a cut).
std::size_t DamagePages(std::uint8_t* data, std::size_t size, std::minstd_rand& random) {
  // Jet 3 files have 2 KB pages, the later formats 4 KB.
  const std::size_t pageSize = size > 0x14 && data[0x14] == 0 ? 2048 : 4096;
  const std::size_t pages = size / pageSize;
  if (pages < 2) return size;
  const auto pick = [&random](const std::vector<std::size_t>& from) { return from[random() % from.size()]; };
  std::vector<std::size_t> any = PagesOf(data, pages, pageSize, PageType::kHeader);
  std::vector<std::size_t> dataPages = PagesOf(data, pages, pageSize, PageType::kData);
  // Most damage goes to data pages, where it loses rows.
  const std::size_t target = !dataPages.empty() && random() % 4 != 0 ? pick(dataPages) : pick(any);
  std::uint8_t* page = data + target * pageSize;
  switch (random() % 5) {
    case 0: std::memset(page, 0, pageSize); break;
    case 1: std::memcpy(page, data + pick(any) * pageSize, pageSize); break;
    case 2: {
      // Another table's definition page, or any page number.
      const std::vector<std::size_t> definitions = PagesOf(data, pages, pageSize, PageType::kTableDefinition);
      const auto owner =
          static_cast<std::uint32_t>(!definitions.empty() && random() % 4 != 0 ? pick(definitions) : random() % pages);
      for (int i = 0; i < 4; ++i) page[4 + i] = static_cast<std::uint8_t>(owner >> (8 * i));
      break;
    }
    case 3: page[0] = static_cast<std::uint8_t>(random() % 8 != 0 ? random() % 6 : random()); break;
    default: return (1 + random() % (pages - 1)) * pageSize;
  }
  return size;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::minstd_rand random(seed);
  if (random() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  return DamagePages(data, size, random);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFile file(data, size);
  if (!file.Ok()) return 0;
  try {
    ReadEverything(file.Path());
  } catch (const tablorn::Error&) {
  }
  return 0;
}
