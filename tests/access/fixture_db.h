#pragma once

#include <cstdint>
#include <string>

#include "support/write_mdb.h"  // WriteMdb, with the fixtures below

namespace tablorn::test {

// Gives a Jet 4 file a database password, stored as Access stores it.
void SetJet4Password(const std::string& path, const std::u16string& password);

// Encrypts every page but the header with RC4 keyed by `key` XOR the page
// number and stores the key in the header, as Jet 3 and Jet 4 encrypt.
void EncryptPages(const std::string& path, std::uint32_t key);

}  // namespace tablorn::test
