// Splitting an Access statement into tokens.
#include <cctype>

#include "engine/token.h"
#include "ulib/chars.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {
namespace {

bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view sql) : sql_(sql) {}

  std::vector<Token> Run() {
    std::vector<Token> tokens;
    for (;;) {
      while (i_ < sql_.size() && static_cast<unsigned char>(sql_[i_]) <= 32 && sql_[i_] != '\0') ++i_;
      if (i_ >= sql_.size()) break;
      tokens.push_back(Next());
    }
    tokens.push_back(Token{TokenType::kEnd, "", sql_.size()});
    return tokens;
  }

 private:
  Token Next() {
    const size_t start = i_;
    const auto c = static_cast<unsigned char>(sql_[i_]);
    if (c == '\'' || c == '"') return Quoted(TokenType::kString, static_cast<char>(c), static_cast<char>(c), true);
    if (c == '[') return Quoted(TokenType::kName, '[', ']', false);
    if (c == '`') return Quoted(TokenType::kName, '`', '`', false);
    if (c == '#') return Quoted(TokenType::kDate, '#', '#', false);
    if (IsDigit(static_cast<char>(c)) || (c == '.' && i_ + 1 < sql_.size() && IsDigit(sql_[i_ + 1]))) return Number();
    if (IsWordStart(c)) {
      while (i_ < sql_.size() && IsWordChar(static_cast<unsigned char>(sql_[i_]))) ++i_;
      // Left$, Format$ ...: the text-returning forms of functions.
      if (i_ < sql_.size() && sql_[i_] == '$') ++i_;
      return Token{TokenType::kWord, std::string(sql_.substr(start, i_ - start)), start};
    }
    static constexpr std::string_view kTwo[] = {"<>", "<=", ">="};
    for (std::string_view two : kTwo) {
      if (sql_.substr(i_, 2) == two) {
        i_ += 2;
        return Token{TokenType::kSymbol, std::string(two), start};
      }
    }
    if (std::string_view("(),.!;*/\\+-^&=<>").find(static_cast<char>(c)) != std::string_view::npos) {
      ++i_;
      return Token{TokenType::kSymbol, std::string(1, static_cast<char>(c)), start};
    }
    const size_t len = Utf8CharLen(sql_, i_);
    const std::string shown = c == 0 ? "NUL" : "'" + std::string(sql_.substr(start, len)) + "'";
    throw Error("Syntax error in SQL statement at " + PositionText(sql_, start) + ": unexpected character " + shown +
                ".");
  }

  // A quoted token; a doubled closing quote stands for one when `doubling`.
  Token Quoted(TokenType type, char open, char close, bool doubling) {
    const size_t start = i_++;
    std::string text;
    for (;;) {
      if (i_ >= sql_.size()) {
        static constexpr const char* kWhat[] = {"", "name", "string", "", "date literal"};
        throw Error("Syntax error in SQL statement at " + PositionText(sql_, start) + ": unterminated " +
                    kWhat[static_cast<int>(type)] + " starting with " + std::string(1, open) + ".");
      }
      const char c = sql_[i_++];
      if (c == '\0') {
        throw Error("Syntax error in SQL statement at " + PositionText(sql_, i_ - 1) + ": unexpected character NUL.");
      }
      if (c == close) {
        if (doubling && i_ < sql_.size() && sql_[i_] == close) {
          text += close;
          ++i_;
          continue;
        }
        break;
      }
      text += c;
    }
    return Token{type, std::move(text), start};
  }

  Token Number() {
    const size_t start = i_;
    while (i_ < sql_.size() && IsDigit(sql_[i_])) ++i_;
    if (i_ < sql_.size() && sql_[i_] == '.') {
      ++i_;
      while (i_ < sql_.size() && IsDigit(sql_[i_])) ++i_;
    }
    if (i_ < sql_.size() && (sql_[i_] == 'e' || sql_[i_] == 'E')) {
      size_t j = i_ + 1;
      if (j < sql_.size() && (sql_[j] == '+' || sql_[j] == '-')) ++j;
      if (j < sql_.size() && IsDigit(sql_[j])) {
        i_ = j;
        while (i_ < sql_.size() && IsDigit(sql_[i_])) ++i_;
      }
    }
    if (i_ < sql_.size() && IsWordChar(static_cast<unsigned char>(sql_[i_]))) {
      throw Error("Syntax error in SQL statement at " + PositionText(sql_, start) + ": malformed number '" +
                  std::string(sql_.substr(start, i_ + 1 - start)) + "'.");
    }
    return Token{TokenType::kNumber, std::string(sql_.substr(start, i_ - start)), start};
  }

  std::string_view sql_;
  size_t i_ = 0;
};

}  // namespace

std::vector<Token> Tokenize(std::string_view sql) { return Tokenizer(sql).Run(); }

std::string PositionText(std::string_view sql, size_t pos) {
  return "position " + std::to_string(CharCount(sql.substr(0, std::min(pos, sql.size())), true) + 1);
}

}  // namespace tablorn::engine::detail
