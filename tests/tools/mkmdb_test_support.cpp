/*
 * Runs shell commands for the tests and turns their output into values that are easy to compare.
 * ParseJsonLines drives one JsonReader across the whole text: each Object call consumes one object
 * and leaves the shared position just behind it, where the next call resumes. Object and Value
 * call each other for nested objects, and a missing delimiter throws. HaveProgram builds on
 * ShellQuote and RunCommand and looks only at the exit status.
 */
#include "mkmdb_test_support.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace tablorn::mkmdb::test {
namespace {

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : s_(text) {}

  JsonRow Object() {
    JsonRow row;
    Expect('{');
    Skip();
    if (Peek() == '}') {
      ++pos_;
      return row;
    }
    for (;;) {
      Skip();
      std::string name = String();
      Skip();
      Expect(':');
      Skip();
      // A repeated member name keeps its last value.
      row[name] = Value();
      Skip();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      Expect('}');
      return row;
    }
  }
  bool AtEnd() {
    Skip();
    return pos_ >= s_.size();
  }

 private:
  std::string Value() {
    if (Peek() == '"') return String();
    if (Peek() == '{') {
      JsonRow inner = Object();
      // at() throws when the nested object has no $binary member.
      return Base64(inner.at("$binary"));
    }
    // Numbers and bare words keep their source spelling; the delimiter stays unread for Object to
    // check.
    const std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != '}' && s_[pos_] != ' ') ++pos_;
    return std::string(s_.substr(start, pos_ - start));
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (pos_ < s_.size() && s_[pos_] != '"') {
      char c = s_[pos_++];
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      // at() throws if the text ends right after a backslash.
      c = s_.at(pos_++);
      switch (c) {
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'u': {
          unsigned cp = Hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && s_.substr(pos_, 2) == "\\u") {
            pos_ += 2;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (Hex4() - 0xDC00);
          }
          Utf8(cp, out);
          break;
        }
        default: out.push_back(c);
      }
    }
    Expect('"');
    return out;
  }
  unsigned Hex4() {
    const auto v = static_cast<unsigned>(std::stoul(std::string(s_.substr(pos_, 4)), nullptr, 16));
    pos_ += 4;
    return v;
  }
  static void Utf8(unsigned cp, std::string& out) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  // Shifts in six bits per character and emits a byte once eight are pending. Padding and other
  // foreign characters are skipped, and leftover bits are dropped: TWE= yields the two bytes "Ma"
  // with two bits left.
  static std::string Base64(const std::string& text) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
      int v;
      if (c >= 'A' && c <= 'Z') v = c - 'A';
      else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
      else if (c >= '0' && c <= '9') v = c - '0' + 52;
      else if (c == '+') v = 62;
      else if (c == '/') v = 63;
      else continue;
      bits = (bits << 6) | static_cast<unsigned>(v);
      count += 6;
      if (count >= 8) {
        count -= 8;
        out.push_back(static_cast<char>((bits >> count) & 0xFF));
      }
    }
    return out;
  }
  // Gives a zero character at the end of the text, so Expect throws there instead of reading past
  // it.
  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  void Skip() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
  }
  void Expect(char c) {
    if (Peek() != c) throw std::runtime_error(std::string("JSON: expected ") + c + " at " + std::to_string(pos_));
    ++pos_;
  }

  // Only a view: the parsed text must outlive the reader.
  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("popen failed: " + command);
  std::array<char, 65536> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  const int rc = pclose(pipe);
  // A command ended by a signal has no exit code and reports -1.
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// A single quote cannot be escaped inside single quotes, so it closes the string, adds an escaped
// quote and reopens: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += "'\\''";
    else out.push_back(c);
  }
  return out + "'";
}

bool HaveProgram(const std::string& name) {
  int status = 0;
  RunCommand("command -v " + ShellQuote(name) + " >/dev/null 2>&1", &status);
  return status == 0;
}

std::vector<JsonRow> ParseJsonLines(const std::string& text) {
  std::vector<JsonRow> rows;
  JsonReader reader(text);
  while (!reader.AtEnd()) rows.push_back(reader.Object());
  return rows;
}

std::string ToHex(const std::string& bytes) {
  static const char* kDigits = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that bytes from 0x80 up do not give a negative digit index.
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 15]);
  }
  return out;
}

}  // namespace tablorn::mkmdb::test
