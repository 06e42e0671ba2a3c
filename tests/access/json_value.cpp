#include "json_value.h"

#include <stdexcept>

#include "ulib/chars.h"

namespace tablorn::test {
namespace {

struct Parser {
  const std::string& s;
  std::size_t i = 0;

  [[noreturn]] void Bad() const { throw std::runtime_error("bad JSON at offset " + std::to_string(i)); }
  void Blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
  }
  unsigned Hex4() {
    if (i + 4 > s.size()) Bad();
    const unsigned v = static_cast<unsigned>(std::stoul(s.substr(i, 4), nullptr, 16));
    i += 4;
    return v;
  }
  std::string String() {
    std::string out;
    ++i;  // opening quote
    while (i < s.size() && s[i] != '"') {
      if (s[i] != '\\') {
        out += s[i++];
        continue;
      }
      if (++i >= s.size()) Bad();
      const char e = s[i++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned c = Hex4();
          if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i] == '\\' && s[i + 1] == 'u') {
            i += 2;
            const unsigned low = Hex4();
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          }
          char utf8[4];
          out.append(utf8, EncodeUtf8(c, utf8));
          break;
        }
        default: out += e;
      }
    }
    if (i >= s.size()) Bad();
    ++i;
    return out;
  }
  JsonValue Value() {
    Blanks();
    if (i >= s.size()) Bad();
    JsonValue v;
    if (s[i] == '"') {
      v.kind = JsonValue::Kind::String;
      v.text = String();
    } else if (s[i] == '[') {
      v.kind = JsonValue::Kind::Array;
      ++i;
      Blanks();
      while (i < s.size() && s[i] != ']') {
        v.items.push_back(Value());
        Blanks();
        if (i < s.size() && s[i] == ',') ++i;
      }
      ++i;
    } else if (s[i] == '{') {
      v.kind = JsonValue::Kind::Object;
      ++i;
      Blanks();
      while (i < s.size() && s[i] != '}') {
        Blanks();
        std::string key = String();
        Blanks();
        if (i >= s.size() || s[i] != ':') Bad();
        ++i;
        v.members[key] = Value();
        Blanks();
        if (i < s.size() && s[i] == ',') ++i;
        Blanks();
      }
      ++i;
    } else if (s.compare(i, 4, "null") == 0) {
      i += 4;
    } else {
      v.kind = JsonValue::Kind::Literal;
      while (i < s.size() && s[i] != ',' && s[i] != ']' && s[i] != '}') v.text += s[i++];
    }
    return v;
  }
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
  static const JsonValue kNull;
  auto it = members.find(key);
  return it == members.end() ? kNull : it->second;
}

JsonValue ParseJson(const std::string& text) {
  Parser p{text};
  return p.Value();
}

}  // namespace tablorn::test
