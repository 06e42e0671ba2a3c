// Reading the number an option's value gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tablorn {

// Reads a signed 32-bit integer: an optional sign, then decimal digits, or
// hexadecimal after "$", "x", "X", "0x" or "0X", binary after "%", octal
// after "&". Anything else, or a value outside the 32-bit signed range,
// gives nothing.
std::optional<int32_t> ParseInt32(std::string_view text);

}  // namespace tablorn
