// RC4, with which Access masks its header page and encrypts Jet pages.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tablorn::access {

// RC4 applied in place: Access masks its header page with it and encrypts
// the pages of an encrypted Jet 3 / Jet 4 database.
void Rc4(const std::uint8_t* key, std::size_t keySize, std::uint8_t* data, std::size_t size);

}  // namespace tablorn::access
