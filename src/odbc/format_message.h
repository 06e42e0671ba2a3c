// Messages made from a format with "%s" and "%d".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace tablorn {

// One argument of a message format: "%s" takes text, "%d" a number.
struct MessageArg {
  MessageArg(std::string_view value) : text(value), isText(true) {}
  MessageArg(const std::string& value) : text(value), isText(true) {}
  MessageArg(const char* value) : text(value), isText(true) {}
  template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
  MessageArg(T value) : number(static_cast<int64_t>(value)) {}

  std::string_view text;
  int64_t number = 0;
  bool isText = false;
};

// Fills "%s" and "%d" of `format` in order ("%%" is one percent sign). A
// conversion without an argument left, and any other "%", stay as written.
std::string FormatMessage(std::string_view format, std::initializer_list<MessageArg> args);

}  // namespace tablorn
