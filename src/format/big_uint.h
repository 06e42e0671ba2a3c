// A fixed-capacity unsigned integer, large enough for the exact expansion of a double.
#pragma once

#include <cstdint>

namespace tablorn {

// Fixed-capacity unsigned integer, just large enough for the exact decimal
// expansion of any double (about 1200 bits). Lives on the stack: no heap.
class BigUint {
 public:
  static constexpr int kWords = 48;  // 1536 bits

  explicit BigUint(uint64_t value = 0);

  void MulSmall(uint32_t factor);
  void MulPow10(int exponent);
  // Divides in place, rounding toward zero; returns the remainder.
  uint32_t DivSmall(uint32_t divisor);
  void DivPow10(int exponent);
  void ShiftLeft(int bits);
  void ShiftRight(int bits);

  int BitLength() const;
  // The 64 bits starting at bit `offset` (bits past the top read as 0).
  uint64_t Bits64(int offset) const;

 private:
  uint32_t words_[kWords] = {};
  int size_ = 0;  // words in use; words_[size_ - 1] != 0 when size_ > 0
  void Trim();
};

}  // namespace tablorn
