// The tokens of an Access statement and the tokenizer that splits it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tablorn::engine::detail {

enum class TokenType {
  kWord,    // a bare name or keyword
  kName,    // [bracketed] or `backquoted` name: never a keyword
  kString,  // 'text' or "text", quotes undoubled
  kNumber,  // 12, 1.5, .5, 1E-3
  kDate,    // #...#, the text between the signs
  kSymbol,  // operator or punctuation: ( ) , . ! ; * / \ + - ^ & = <> < > <= >=
  kEnd,
};

struct Token {
  TokenType type = TokenType::kEnd;
  std::string text;
  size_t pos = 0;  // byte offset in the statement
};

// Splits an Access statement into tokens, the last one kEnd. Throws
// tablorn::Error for an unterminated string, name or date literal and for a
// character that starts no token.
std::vector<Token> Tokenize(std::string_view sql);

// "position N" for messages: the 1-based character position of a byte offset.
std::string PositionText(std::string_view sql, size_t pos);

}  // namespace tablorn::engine::detail
