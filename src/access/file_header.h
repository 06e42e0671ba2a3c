// What the header page of an Access file says: format, code page, key and password.
#pragma once

#include <cstdint>
#include <string>

#include "access/database.h"
#include "access/format.h"
#include "access/page_file.h"

namespace tablorn::access::detail {

// What the header page (page 0) says about the file.
struct FileHeader {
  FileFormat format = FileFormat::Jet4;
  const Layout* layout = &kJet4Layout;
  int codePage = 0;  // Jet 3 text; 0 for Unicode formats
  std::uint32_t databaseKey = 0;
  std::string password;  // UTF-8, empty when none
};

// Reads and checks the header page, sets the file's page size and
// decryption, and checks the password. Throws tablorn::Error naming the
// file for anything that is not a readable Access database.
FileHeader ReadFileHeader(PageFile& file, const std::string& password);

}  // namespace tablorn::access::detail
