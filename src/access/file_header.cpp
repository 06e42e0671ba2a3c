// Reading and checking the header page: format version, encryption and password.
#include "access/file_header.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "access/bytes.h"
#include "access/rc4.h"
#include "access/text_decoder.h"
#include "ulib/error.h"

namespace tablorn::access::detail {
namespace {

// Bytes the header checks need: the masked block and the password.
constexpr std::size_t kHeadSize = 0x100;

[[noreturn]] void NotAccess(const PageFile& file, const std::string& why) {
  throw Error("\"" + file.Path() + "\" is not an Access database (" + why + ")");
}

FileFormat FormatOf(const PageFile& file, std::uint8_t version) {
  switch (version) {
    case 0x00: return FileFormat::Jet3;
    case 0x01: return FileFormat::Jet4;
    case 0x02: return FileFormat::Ace12;
    case 0x03: return FileFormat::Ace14;
    case 0x04: return FileFormat::Ace15;
    case 0x05: return FileFormat::Ace16;
    case 0x06: return FileFormat::Ace17;
    default: throw Error("\"" + file.Path() + "\": unsupported Access file version " + std::to_string(version));
  }
}

// The stored password: Jet 4 masks it further with the creation date.
std::string StoredPassword(const std::uint8_t* head, const FileHeader& h) {
  std::uint8_t raw[40] = {};
  const int size = h.layout->passwordSize;
  std::memcpy(raw, head + kHeaderPasswordOffset, static_cast<std::size_t>(size));
  // Access always stores at least the mask; a field of zeros comes from a
  // writer that leaves it out, and means no password.
  bool allZero = true;
  for (int i = 0; i < size; ++i) allZero = allZero && raw[i] == 0;
  if (allZero) return {};
  if (h.format != FileFormat::Jet3) {
    const double created = LoadDouble(head + kHeaderCreationDateOffset);
    std::uint8_t mask[4] = {};
    if (std::isfinite(created) && std::fabs(created) < 2147483647.0) {
      Store32(mask, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(created))));
    }
    for (int i = 0; i < size; ++i) raw[i] ^= mask[i % 4];
  }
  std::string out;
  if (h.format == FileFormat::Jet3) {
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(size) && raw[n] != 0) ++n;
    TextDecoder(h.codePage, "UTF-8").DecodeUtf8(raw, n, out);
  } else {
    std::size_t n = 0;
    while (n + 1 < static_cast<std::size_t>(size) && (raw[n] != 0 || raw[n + 1] != 0)) n += 2;
    AppendUcs2AsUtf8(raw, n, out);
  }
  return out;
}

}  // namespace

FileHeader ReadFileHeader(PageFile& file, const std::string& password) {
  if (file.Size() == 0) NotAccess(file, "the file is empty");
  std::uint8_t head[kHeadSize] = {};
  const bool whole = file.ReadHead(head, kHeadSize);
  const bool jet = std::memcmp(head + kHeaderEngineOffset, "Standard Jet DB", 15) == 0;
  const bool ace = std::memcmp(head + kHeaderEngineOffset, "Standard ACE DB", 15) == 0;
  if (std::memcmp(head + kHeaderEngineOffset, "MSISAM Database", 15) == 0) {
    throw Error("\"" + file.Path() + "\" is a Microsoft Money (MSISAM) file, which is not supported");
  }
  if (head[0] != 0x00 || (!jet && !ace)) NotAccess(file, "unknown file header");
  if (!whole) NotAccess(file, "the file is too short for a header page");

  FileHeader h;
  h.format = FormatOf(file, head[kHeaderVersionOffset]);
  if ((h.format == FileFormat::Jet3 || h.format == FileFormat::Jet4) != jet) {
    NotAccess(file, "the engine name does not match the version");
  }
  h.layout = h.format == FileFormat::Jet3 ? &kJet3Layout : &kJet4Layout;
  if (file.Size() < static_cast<std::uint64_t>(h.layout->pageSize) * (kCatalogPage + 1)) {
    throw Error("\"" + file.Path() + "\": the file is truncated (" + std::to_string(file.Size()) +
                " bytes, too short for the catalog)");
  }
  Rc4(kHeaderMaskKey, 4, head + kHeaderMaskedOffset, static_cast<std::size_t>(h.layout->headerMaskedSize));
  file.SetPageSize(h.layout->pageSize);
  h.databaseKey = Load32(head + kHeaderDatabaseKeyOffset);
  if (h.format == FileFormat::Jet3) {
    h.codePage = Load16(head + kHeaderCodePageOffset);
    if (h.codePage == 0) h.codePage = 1252;
  }
  if (h.databaseKey != 0 && h.format != FileFormat::Jet3 && h.format != FileFormat::Jet4) {
    throw Error("\"" + file.Path() + "\" is encrypted with Office (ACE) encryption, which is not supported");
  }
  h.password = StoredPassword(head, h);
  if (!h.password.empty() && password != h.password) {
    throw Error(
        "\"" + file.Path() + "\": " +
        (password.empty() ? "the database has a password; give it with --password" : "wrong database password"));
  }
  file.SetDatabaseKey(h.databaseKey);
  return h;
}

}  // namespace tablorn::access::detail
