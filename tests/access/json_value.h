#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tablorn::test {

// A parsed JSON value; enough for the oracle's output (strings, arrays,
// objects, null; numbers and booleans kept as their text).
struct JsonValue {
  enum class Kind { Null, String, Array, Object, Literal } kind = Kind::Null;
  std::string text;  // String: UTF-8; Literal: as written
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  const JsonValue& operator[](const std::string& key) const;
  bool IsNull() const { return kind == Kind::Null; }
};

// Throws std::runtime_error on malformed input.
JsonValue ParseJson(const std::string& text);

}  // namespace tablorn::test
