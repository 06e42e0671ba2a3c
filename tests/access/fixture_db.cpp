#include "fixture_db.h"

#include <fstream>

#include "access/bytes.h"
#include "access/format.h"
#include "access/rc4.h"
#include "support/run_program.h"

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

}  // namespace tablorn::test
