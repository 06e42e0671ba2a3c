// How one stored row of a result set is laid out: state bytes, fixed slots, variable bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tablorn {

// How one stored row is laid out: a state byte per field, then a fixed-width
// slot per field (the value itself, or for variable-length kinds the 32-bit
// end offset of its bytes), then the bytes of the variable-length values in
// field order. Offsets are relative to the row's start.
enum class ValueState : uint8_t { kValue = 0, kNull = 1, kEmpty = 2 };

struct FieldSlot {
  uint32_t state = 0;        // offset of the state byte
  uint32_t offset = 0;       // offset of the value or of the end offset
  uint32_t previousEnd = 0;  // offset of the previous variable field's end, 0 for none
  bool variable = false;
};

inline uint32_t LoadU32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The bytes of a variable-length value; `base` is where variable data starts.
inline std::string_view VariableBytes(const char* row, const FieldSlot& slot, uint32_t base) {
  const uint32_t begin = slot.previousEnd != 0 ? LoadU32(row + slot.previousEnd) : base;
  const uint32_t end = LoadU32(row + slot.offset);
  return std::string_view(row + begin, end - begin);
}

}  // namespace tablorn
