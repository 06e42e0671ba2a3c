// Little-endian loads and stores of the numbers in an Access file.
#pragma once

#include <cstdint>
#include <cstring>

namespace tablorn::access {

// Little-endian loads and stores of the Access file format. Loads take a
// pointer that the caller has already checked to have room.
inline std::uint16_t Load16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint64_t Load64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(Load32(p)) | (static_cast<std::uint64_t>(Load32(p + 4)) << 32);
}
inline double LoadDouble(const std::uint8_t* p) {
  const std::uint64_t bits = Load64(p);
  double v;
  std::memcpy(&v, &bits, 8);
  return v;
}
inline float LoadFloat(const std::uint8_t* p) {
  const std::uint32_t bits = Load32(p);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

inline void Store16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Store32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace tablorn::access
