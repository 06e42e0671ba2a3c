// Arithmetic on the fixed-capacity unsigned integer.
#include "format/big_uint.h"

#include <cassert>

namespace tablorn {

BigUint::BigUint(uint64_t value) {
  words_[0] = static_cast<uint32_t>(value);
  words_[1] = static_cast<uint32_t>(value >> 32);
  size_ = 2;
  Trim();
}

void BigUint::Trim() {
  while (size_ > 0 && words_[size_ - 1] == 0) --size_;
}

void BigUint::MulSmall(uint32_t factor) {
  uint64_t carry = 0;
  for (int i = 0; i < size_; ++i) {
    const uint64_t t = static_cast<uint64_t>(words_[i]) * factor + carry;
    words_[i] = static_cast<uint32_t>(t);
    carry = t >> 32;
  }
  if (carry != 0) {
    assert(size_ < kWords);
    words_[size_++] = static_cast<uint32_t>(carry);
  }
}

void BigUint::MulPow10(int exponent) {
  for (; exponent >= 9; exponent -= 9) MulSmall(1000000000u);
  uint32_t rest = 1;
  for (; exponent > 0; --exponent) rest *= 10;
  if (rest != 1) MulSmall(rest);
}

uint32_t BigUint::DivSmall(uint32_t divisor) {
  uint64_t rem = 0;
  for (int i = size_ - 1; i >= 0; --i) {
    const uint64_t t = (rem << 32) | words_[i];
    words_[i] = static_cast<uint32_t>(t / divisor);
    rem = t % divisor;
  }
  Trim();
  return static_cast<uint32_t>(rem);
}

// floor(floor(x / a) / b) == floor(x / (a * b)), so chunked division is exact.
void BigUint::DivPow10(int exponent) {
  for (; exponent >= 9; exponent -= 9) DivSmall(1000000000u);
  uint32_t rest = 1;
  for (; exponent > 0; --exponent) rest *= 10;
  if (rest != 1) DivSmall(rest);
}

void BigUint::ShiftLeft(int bits) {
  if (size_ == 0 || bits <= 0) return;
  const int whole = bits / 32;
  const int part = bits % 32;
  assert(size_ + whole + 1 <= kWords);
  words_[size_ + whole] = 0;
  for (int i = size_ - 1; i >= 0; --i) {
    const uint32_t w = words_[i];
    if (part != 0) words_[i + whole + 1] |= w >> (32 - part);
    words_[i + whole] = part != 0 ? w << part : w;
  }
  for (int i = 0; i < whole; ++i) words_[i] = 0;
  size_ += whole + 1;
  Trim();
}

void BigUint::ShiftRight(int bits) {
  if (bits <= 0) return;
  const int whole = bits / 32;
  const int part = bits % 32;
  if (whole >= size_) {
    size_ = 0;
    return;
  }
  const int newSize = size_ - whole;
  for (int i = 0; i < newSize; ++i) {
    uint32_t w = words_[i + whole] >> part;
    if (part != 0 && i + whole + 1 < size_) w |= words_[i + whole + 1] << (32 - part);
    words_[i] = w;
  }
  for (int i = newSize; i < size_; ++i) words_[i] = 0;
  size_ = newSize;
  Trim();
}

int BigUint::BitLength() const {
  if (size_ == 0) return 0;
  return (size_ - 1) * 32 + (32 - __builtin_clz(words_[size_ - 1]));
}

uint64_t BigUint::Bits64(int offset) const {
  uint64_t result = 0;
  for (int bit = 0; bit < 64; bit += 32) {
    const int at = offset + bit;  // may be negative: bits below 0 read as 0
    const int word = at >= 0 ? at / 32 : -1 - (-at - 1) / 32;
    const int part = at - word * 32;
    auto get = [this](int w) -> uint64_t { return (w >= 0 && w < size_) ? words_[w] : 0; };
    const uint64_t lowWord = get(word);
    const uint64_t highWord = get(word + 1);
    const uint32_t piece = static_cast<uint32_t>(part == 0 ? lowWord : (lowWord >> part) | (highWord << (32 - part)));
    result |= static_cast<uint64_t>(piece) << bit;
  }
  return result;
}

}  // namespace tablorn
