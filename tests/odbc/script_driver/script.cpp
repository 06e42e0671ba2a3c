/*
 * Turns a line-based text script into the Script that the driver plays. Load reads the file line
 * by line, Tokenize cuts a line into words and quoted runs, and the first token selects the
 * directive, whose remaining tokens become columns, row values, failures or settings. Helpers
 * report bad input by throwing, and Load catches that once per line to add the path and line
 * number. Lines take effect in file order: columns and rows keep their sequence, and a "diag" line
 * belongs to the latest "fail" before it.
 */
#include "script.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>

namespace script {
namespace {

// Built on the first call and then shared. Handing out a reference matters: TypeCode compares an
// iterator from one call with end() from another, which works only on the same map.
const std::map<std::string, int>& TypeCodes() {
  static const std::map<std::string, int> codes{
      {"CHAR", 1},           {"VARCHAR", 12},   {"LONGVARCHAR", -1}, {"WCHAR", -8},         {"WVARCHAR", -9},
      {"WLONGVARCHAR", -10}, {"NUMERIC", 2},    {"DECIMAL", 3},      {"INTEGER", 4},        {"SMALLINT", 5},
      {"FLOAT", 6},          {"REAL", 7},       {"DOUBLE", 8},       {"TINYINT", -6},       {"BIGINT", -5},
      {"BIT", -7},           {"BINARY", -2},    {"VARBINARY", -3},   {"LONGVARBINARY", -4}, {"DATE", 91},
      {"TIME", 92},          {"TIMESTAMP", 93}, {"GUID", -11},       {"VARIANT", -150},     {"XML", -152},
      {"TIME2", -154}};
  return codes;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::runtime_error(std::string("bad hex digit ") + c);
}

// Splits a line into tokens: bare words, "quoted" runs (unescaped) and
// x"hex" runs; a token's trailing !flags stay with it.
struct Token {
  std::string text;
  bool quoted = false;
  bool hex = false;
  std::string flags;  // the "!..." part
};

std::vector<Token> Tokenize(const std::string& line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    Token token;
    // key="quoted" keeps its key in front of the quoted text
    size_t quote = std::string::npos;
    // Looks for a quote before the next blank, so typename="big int" is one token with the text
    // "typename=big int", which KeyValue can split later.
    for (size_t k = i; k < line.size() && line[k] != ' ' && line[k] != '\t'; ++k) {
      if (line[k] == '"') {
        quote = k;
        break;
      }
    }
    if (quote != std::string::npos) {
      std::string prefix = line.substr(i, quote - i);
      // A prefix of exactly x marks hex bytes and is dropped; any other prefix stays in front of
      // the text.
      if (prefix == "x") {
        token.hex = true;
      } else {
        token.text = prefix;
      }
      // Remembered so that ParseValue can tell the text "NULL" from the bare word NULL.
      token.quoted = true;
      i = quote + 1;
      std::string body;
      while (i < line.size() && line[i] != '"') {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
          const char e = line[++i];
          switch (e) {
            case 't': c = '\t'; break;
            case 'r': c = '\r'; break;
            case 'n': c = '\n'; break;
            case '0': c = '\0'; break;
            case 'x':
              // \x takes exactly two digits, so \x41 is "A". at() throws when the line ends too
              // early, which Load reports as an error in that line.
              c = static_cast<char>(HexDigit(line.at(i + 1)) * 16 + HexDigit(line.at(i + 2)));
              i += 2;
              break;
            default: c = e; break;
          }
        }
        body += c;
        ++i;
      }
      if (i >= line.size()) throw std::runtime_error("unclosed quote");
      ++i;
      if (token.hex) {
        std::string digits;
        // Blanks may group the digits: x"41 42" gives the two bytes "AB".
        for (char c : body) {
          if (c != ' ') digits += c;
        }
        std::string bytes;
        for (size_t k = 0; k + 1 < digits.size(); k += 2) {
          bytes += static_cast<char>(HexDigit(digits[k]) * 16 + HexDigit(digits[k + 1]));
        }
        token.text = bytes;
      } else {
        token.text += body;
      }
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') token.flags += line[i++];
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') token.text += line[i++];
      // In a bare word the first "!" starts the flags: abc!info has the text "abc" and the flags
      // "!info". Text that contains a "!" itself has to be quoted.
      const size_t bang = token.text.find('!');
      if (bang != std::string::npos) {
        token.flags = token.text.substr(bang);
        token.text.resize(bang);
      }
    }
    tokens.push_back(token);
  }
  return tokens;
}

// Empty parts are dropped, so the leading "!" of "!notal!info" does no harm and the result is
// "notal" and "info"; an empty text gives an empty list.
std::vector<std::string> SplitList(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find(separator, start);
    const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

Value ParseValue(const Token& token) {
  Value value;
  value.bytes = token.text;
  value.raw = token.hex;
  // Just the bare word means a null; quoted, the same letters are ordinary text. Flags are still
  // read for a null.
  if (!token.quoted && token.text == "NULL") {
    value.null = true;
    value.bytes.clear();
  }
  for (const std::string& flag : SplitList(token.flags, '!')) {
    if (flag == "notal") {
      value.noTotal = true;
    } else if (flag == "nodata") {
      value.noData = true;
    } else if (flag == "info") {
      // A test for the prefix "ind=". The number may be negative, as in !ind=-4, and replaces the
      // length that SQLGetData would report.
      value.info = true;
    } else if (flag.rfind("ind=", 0) == 0) {
      value.indicator = std::stoll(flag.substr(4));
    } else {
      throw std::runtime_error("unknown value flag " + flag);
    }
  }
  return value;
}

// key=value of a word; the value empty for a bare word.
std::pair<std::string, std::string> KeyValue(const Token& token) {
  // Splits at the first "=", so the value may contain more of them: "a=b=c" gives "a" and "b=c".
  const size_t eq = token.text.find('=');
  if (eq == std::string::npos) return {token.text, ""};
  return {token.text.substr(0, eq), token.text.substr(eq + 1)};
}

int TypeCode(const std::string& text) {
  const auto found = TypeCodes().find(text);
  if (found != TypeCodes().end()) return found->second;
  // A type without a name in the table can be written as its number; anything else makes stoi
  // throw.
  return std::stoi(text);
}

}  // namespace

// Names in these lists aren't checked when the script is loaded, so a misspelled one simply never
// matches.
bool Column::Fails(const std::string& attribute) const {
  return std::find(failing.begin(), failing.end(), attribute) != failing.end();
}

bool Column::Has(const std::string& quirk) const {
  return std::find(quirks.begin(), quirks.end(), quirk) != quirks.end();
}

Script Load(const std::string& path) {
  // Binary mode keeps every byte as it is, and the "\r" of CRLF files is removed below by hand.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  Script script;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      const std::vector<Token> tokens = Tokenize(line);
      // Blank lines and lines whose first token starts with "#" are skipped; a "#" further along
      // is ordinary text.
      if (tokens.empty() || tokens[0].text.rfind('#', 0) == 0) continue;
      const std::string& directive = tokens[0].text;
      if (directive == "column") {
        Column column;
        column.name = tokens.at(1).text;
        for (size_t i = 2; i < tokens.size(); ++i) {
          const auto [key, value] = KeyValue(tokens[i]);
          if (key == "type") {
            column.sqlType = TypeCode(value);
          } else if (key == "size") {
            column.size = std::stoull(value);
          } else if (key == "digits") {
            column.digits = std::stoi(value);
          } else if (key == "autounique") {
            // Anything except "0" turns the flag on, including the empty value of a bare word, so
            // "money" alone means the same as "money=1".
            column.autoUnique = value != "0";
          } else if (key == "money") {
            column.money = value != "0";
          } else if (key == "unsigned") {
            column.isUnsigned = value != "0";
          } else if (key == "updatable") {
            column.updatable = value != "0";
          } else if (key == "typename") {
            column.typeName = value;
          } else if (key == "vtype") {
            column.variantType = std::stoi(value);
          } else if (key == "fail") {
            column.failing = SplitList(value, ',');
          } else if (key == "quirk") {
            column.quirks = SplitList(value, ',');
          } else {
            throw std::runtime_error("unknown column key " + key);
          }
        }
        script.columns.push_back(column);
      } else if (directive == "row") {
        std::vector<Value> row;
        for (size_t i = 1; i < tokens.size(); ++i) row.push_back(ParseValue(tokens[i]));
        script.rows.push_back(row);
      } else if (directive == "generate") {
        script.generated = std::stoll(tokens.at(1).text);
        // The pattern is stored with its {n} markers; SQLFetch fills them in for each row, so a
        // large count costs no memory here.
        for (size_t i = 2; i < tokens.size(); ++i) script.pattern.push_back(ParseValue(tokens[i]));
      } else if (directive == "fail") {
        Failure failure;
        failure.call = tokens.at(1).text;
        for (size_t i = 2; i < tokens.size(); ++i) {
          const auto [key, value] = KeyValue(tokens[i]);
          if (key == "col") {
            failure.col = std::stoi(value);
          } else if (key == "row") {
            failure.row = std::stoll(value);
          } else if (key == "attr") {
            failure.attr = std::stoi(value);
          } else if (key == "ctype") {
            failure.ctype = std::stoi(value);
          } else if (key == "skip") {
            failure.skip = std::stoi(value);
          } else if (key == "count") {
            failure.count = std::stoi(value);
          } else if (key == "rc") {
            failure.rc = std::stoi(value);
          } else {
            throw std::runtime_error("unknown fail key " + key);
          }
        }
        script.failures.push_back(failure);
      } else if (directive == "diag") {
        // Attaches to the most recent "fail", so the diagnostics must directly follow their
        // failure and precede the next one. Several lines add several records, in order.
        if (script.failures.empty()) throw std::runtime_error("diag without fail");
        script.failures.back().diags.push_back(
            Diag{tokens.at(1).text, static_cast<int32_t>(std::stol(tokens.at(2).text)), tokens.at(3).text});
      } else if (directive == "trace") {
        script.trace = true;
      } else if (directive == "pause") {
        script.pauseMs = std::stoi(tokens.at(1).text);
        // The row is optional; without it pauseRow keeps its default.
        for (size_t i = 2; i < tokens.size(); ++i) {
          const auto [key, value] = KeyValue(tokens[i]);
          if (key != "row") throw std::runtime_error("unknown pause key " + key);
          script.pauseRow = std::stoll(value);
        }
      } else if (directive == "change") {
        const auto [key, value] = KeyValue(tokens.at(1));
        if (key != "row") throw std::runtime_error("unknown change key " + key);
        script.changeRow = std::stoll(value);
      } else {
        throw std::runtime_error("unknown directive " + directive);
      }
    } catch (const std::exception& e) {
      // Also covers what the standard library throws, such as at() for a missing word or stoi for
      // a bad number, so a script error names its place, as in "path:12: ...".
      throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
    }
  }
  return script;
}

}  // namespace script
