#include "fixture_db.h"

#include <fstream>

#include "access/bytes.h"
#include "access/format.h"
#include "access/page_rows.h"
#include "access/rc4.h"
#include "support/run_program.h"
#include "ulib/error.h"

namespace tablorn::test {

void SetJet4Password(const std::string& path, const std::u16string& password) {
  std::string bytes = ReadFile(path);
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  using namespace access;
  Rc4(kHeaderMaskKey, 4, p + kHeaderMaskedOffset, static_cast<std::size_t>(kJet4Layout.headerMaskedSize));
  const double created = LoadDouble(p + kHeaderCreationDateOffset);
  std::uint8_t mask[4];
  Store32(mask, static_cast<std::uint32_t>(static_cast<std::int32_t>(created)));
  for (int i = 0; i < kJet4Layout.passwordSize; ++i) {
    const std::size_t unit = static_cast<std::size_t>(i / 2);
    const std::uint8_t plain = unit < password.size() ? static_cast<std::uint8_t>(password[unit] >> (8 * (i % 2))) : 0;
    p[kHeaderPasswordOffset + i] = plain ^ mask[i % 4];
  }
  Rc4(kHeaderMaskKey, 4, p + kHeaderMaskedOffset, static_cast<std::size_t>(kJet4Layout.headerMaskedSize));
  WriteFile(path, bytes);
}

void EncryptPages(const std::string& path, std::uint32_t key) {
  std::string bytes = ReadFile(path);
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  using namespace access;
  const auto pageSize = static_cast<std::size_t>(kJet4Layout.pageSize);
  for (std::size_t page = 1; page * pageSize < bytes.size(); ++page) {
    std::uint8_t pageKey[4];
    Store32(pageKey, key ^ static_cast<std::uint32_t>(page));
    Rc4(pageKey, 4, p + page * pageSize, pageSize);
  }
  Rc4(kHeaderMaskKey, 4, p + kHeaderMaskedOffset, static_cast<std::size_t>(kJet4Layout.headerMaskedSize));
  Store32(p + kHeaderDatabaseKeyOffset, key);
  Rc4(kHeaderMaskKey, 4, p + kHeaderMaskedOffset, static_cast<std::size_t>(kJet4Layout.headerMaskedSize));
  WriteFile(path, bytes);
}

std::string PagedTables() {
  std::string d = "#table T\nId:Long\tName:Text(200)\n";
  for (int i = 1; i <= 40; ++i)
    d += std::to_string(i) + "\t" + std::string(150, static_cast<char>('a' + i % 26)) + "\n";
  return d + "#table U\nId:Long\n1\n2\n";
}

std::vector<std::uint32_t> DataPagesOf(const std::string& bytes, const access::TableDef& table) {
  const auto pageSize = static_cast<std::size_t>(access::kJet4Layout.pageSize);
  std::vector<std::uint32_t> pages;
  for (std::size_t page = 1; (page + 1) * pageSize <= bytes.size(); ++page) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + page * pageSize);
    if (p[0] == static_cast<std::uint8_t>(access::PageType::kData) && access::Load32(p + 4) == table.definitionPage) {
      pages.push_back(static_cast<std::uint32_t>(page));
    }
  }
  return pages;
}

void SetInUsageMap(std::string& bytes, const access::TableDef& table, std::uint32_t page, bool listed) {
  using namespace access;
  const Layout& layout = kJet4Layout;
  const auto pageSize = static_cast<std::size_t>(layout.pageSize);
  const std::uint32_t pointer = table.storage.usageMap;
  auto* mapPage = reinterpret_cast<std::uint8_t*>(bytes.data() + detail::PointerPage(pointer) * pageSize);
  detail::RowSpan span;
  if (!detail::FindRow(mapPage, layout, detail::PointerRow(pointer), span)) throw Error("no usage map row");
  std::uint8_t* row = mapPage + span.start;
  const std::uint32_t first = Load32(row + 1);
  const std::uint32_t bit = page - first;
  if (row[0] != 0 || page < first || 5 + bit / 8 >= span.end - span.start) throw Error("page outside the inline map");
  const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
  row[5 + bit / 8] = static_cast<std::uint8_t>(listed ? row[5 + bit / 8] | mask : row[5 + bit / 8] & ~mask);
}

void SetRecordedRowCount(std::string& bytes, const access::TableDef& table, std::uint32_t rows) {
  const auto at =
      static_cast<std::size_t>(table.definitionPage) * static_cast<std::size_t>(access::kJet4Layout.pageSize);
  access::Store32(reinterpret_cast<std::uint8_t*>(bytes.data() + at + access::kJet4Layout.tdefRowCountOffset), rows);
}

}  // namespace tablorn::test
