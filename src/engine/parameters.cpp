#include "engine/parameters.h"

#include <cmath>

#include "engine/currency.h"
#include "engine/date_text.h"
#include "engine/decimal.h"
#include "engine/text_compare.h"
#include "engine/translator.h"
#include "engine/value_text.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

struct TypeWord {
  const char* word;
  Kind kind;
};

// clang-format off
constexpr TypeWord kTypeWords[] = {
    {"Bit", Kind::kBoolean},       {"Boolean", Kind::kBoolean},  {"Logical", Kind::kBoolean},
    {"Logical1", Kind::kBoolean},  {"YesNo", Kind::kBoolean},    {"Byte", Kind::kByte},
    {"Integer1", Kind::kByte},     {"TinyInt", Kind::kByte},     {"Short", Kind::kInteger},
    {"SmallInt", Kind::kInteger},  {"Integer2", Kind::kInteger}, {"Long", Kind::kLong},
    {"Int", Kind::kLong},          {"Integer", Kind::kLong},     {"Integer4", Kind::kLong},
    {"Counter", Kind::kLong},      {"AutoIncrement", Kind::kLong}, {"BigInt", Kind::kBigInt},
    {"Currency", Kind::kCurrency}, {"Money", Kind::kCurrency},   {"Single", Kind::kSingle},
    {"Real", Kind::kSingle},       {"Float4", Kind::kSingle},    {"IEEESingle", Kind::kSingle},
    {"Double", Kind::kDouble},     {"Float", Kind::kDouble},     {"Float8", Kind::kDouble},
    {"IEEEDouble", Kind::kDouble}, {"Number", Kind::kDouble},    {"Decimal", Kind::kDecimal},
    {"Numeric", Kind::kDecimal},   {"Dec", Kind::kDecimal},      {"DateTime", Kind::kDate},
    {"Date", Kind::kDate},         {"Time", Kind::kDate},        {"TimeStamp", Kind::kDate},
    {"Text", Kind::kText},         {"Char", Kind::kText},        {"VarChar", Kind::kText},
    {"String", Kind::kText},       {"Alphanumeric", Kind::kText}, {"Character", Kind::kText},
    {"NChar", Kind::kText},        {"NVarChar", Kind::kText},    {"Memo", Kind::kMemo},
    {"LongText", Kind::kMemo},     {"LongChar", Kind::kMemo},    {"Note", Kind::kMemo},
    {"NText", Kind::kMemo},        {"Binary", Kind::kBinary},    {"VarBinary", Kind::kBinary},
    {"LongBinary", Kind::kBinary}, {"OLEObject", Kind::kBinary}, {"General", Kind::kBinary},
    {"Guid", Kind::kGuid},         {"Value", Kind::kValue},      {"Variant", Kind::kValue},
};
// clang-format on

std::string WithoutBrackets(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c != '[' && c != ']') out += c;
  }
  return std::string(Trim(out));
}

std::optional<bool> TruthOf(std::string_view text) {
  static constexpr std::string_view kTrue[] = {"True", "Yes", "On", "-1"};
  static constexpr std::string_view kFalse[] = {"False", "No", "Off", "0"};
  const std::string_view t = Trim(text);
  for (std::string_view w : kTrue) {
    if (SameTextAscii(t, w)) return true;
  }
  for (std::string_view w : kFalse) {
    if (SameTextAscii(t, w)) return false;
  }
  return std::nullopt;
}

// A Decimal parameter as the engine holds Decimals: its exact digits (the
// locale's separators, a sign, up to 28 digits), a number in exponent or
// radix form through a double as CDec reads one.
std::optional<std::string> DecimalLiteral(std::string_view text, char decimal) {
  const std::string_view t = Trim(text);
  if (t.find_first_of("eEdD&") != std::string_view::npos) {
    const auto number = ParseNumberText(t, decimal);
    const std::optional<access::Decimal> value = number ? DecimalOfDouble(*number) : std::nullopt;
    if (!value) return std::nullopt;
    std::string out;
    access::AppendDecimalText(out, *value);
    return QuoteText(out);
  }
  // Thousands separators stand only among the integer digits, as
  // ParseNumberText takes them.
  const char thousands = ThousandsSeparator(decimal);
  std::string plain;
  bool digits = false, point = false;
  for (char c : t) {
    if (c == thousands && digits && !point) continue;
    if (c == decimal) point = true;
    if (c >= '0' && c <= '9') digits = true;
    plain += c;
  }
  const std::optional<access::Decimal> value = ParseDecimal(plain, decimal);
  if (!value) return std::nullopt;
  std::string out;
  access::AppendDecimalText(out, *value);
  return QuoteText(out);
}

}  // namespace

std::optional<Kind> ParameterKind(std::string_view typeWord) {
  for (const TypeWord& t : kTypeWords) {
    if (SameTextAscii(typeWord, t.word)) return t.kind;
  }
  return std::nullopt;
}

const char* ParameterTypeWord(int typeCode) {
  switch (typeCode) {
    case 1: return "Bit";
    case 2: return "Byte";
    case 3: return "Short";
    case 4: return "Long";
    case 5: return "Currency";
    case 6: return "IEEESingle";
    case 7:
    case 21: return "IEEEDouble";
    case 8:
    case 22:
    case 23: return "DateTime";
    case 9:
    case 11:
    case 17: return "Binary";
    case 10:
    case 18: return "Text";
    case 12: return "LongText";
    case 15: return "Guid";
    case 16: return "BigInt";
    case 19:
    case 20: return "Decimal";
    default: return "Value";
  }
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kBoolean: return "Yes/No";
    case Kind::kByte: return "Byte";
    case Kind::kInteger: return "Integer";
    case Kind::kLong: return "Long Integer";
    case Kind::kBigInt: return "Large Number";
    case Kind::kCurrency: return "Currency";
    case Kind::kSingle: return "Single";
    case Kind::kDouble: return "Double";
    case Kind::kDecimal: return "Decimal";
    case Kind::kDate: return "Date/Time";
    case Kind::kText: return "Text";
    case Kind::kMemo: return "Memo";
    case Kind::kBinary: return "Binary";
    case Kind::kGuid: return "Replication ID";
    default: return "Value";
  }
}

bool SameParameterName(std::string_view a, std::string_view b) {
  return SameText(WithoutBrackets(a), WithoutBrackets(b));
}

std::optional<std::string> ParameterLiteral(std::string_view text, Kind kind, const RegionalSettings& regional,
                                            Kind& resultKind) {
  resultKind = kind;
  const char decimal = regional.format.DecimalSeparator;
  switch (kind) {
    case Kind::kText:
    case Kind::kMemo:
    case Kind::kGuid: return QuoteText(text);
    case Kind::kBoolean: {
      const std::optional<bool> truth = TruthOf(text);
      if (!truth) return std::nullopt;
      return *truth ? "-1" : "0";
    }
    case Kind::kDate: {
      const auto day = ParseDateText(Trim(text), LocaleDateOrder(regional.format), regional.format);
      if (!day) return std::nullopt;
      return NumberLiteral(*day);
    }
    case Kind::kByte:
    case Kind::kInteger:
    case Kind::kLong:
    case Kind::kBigInt: {
      const auto number = ParseNumberText(text, decimal);
      static constexpr double kLimits[][2] = {
          {0, 255}, {-32768, 32767}, {-2147483648.0, 2147483647.0}, {-9223372036854775808.0, 9223372036854774784.0}};
      const auto* limit = kLimits[static_cast<int>(kind) - static_cast<int>(Kind::kByte)];
      if (!number || *number < limit[0] || *number > limit[1]) return std::nullopt;
      // Access rounds a whole-number parameter half to even, as CLng does.
      return std::to_string(static_cast<int64_t>(std::nearbyint(*number)));
    }
    case Kind::kCurrency: {
      // The engine holds Currency as ten-thousandths.
      const auto number = ParseNumberText(text, decimal);
      const std::optional<int64_t> amount = number ? CurrencyOf(*number) : std::nullopt;
      if (!amount) return std::nullopt;
      return std::to_string(*amount);
    }
    case Kind::kDecimal: return DecimalLiteral(text, decimal);
    case Kind::kSingle:
    case Kind::kDouble: {
      const auto number = ParseNumberText(text, decimal);
      if (!number || !std::isfinite(*number)) return std::nullopt;
      return NumberLiteral(*number);
    }
    case Kind::kValue: {
      if (const auto number = ParseNumberText(text, decimal); number && std::isfinite(*number)) {
        resultKind = Kind::kDouble;
        return NumberLiteral(*number);
      }
      resultKind = Kind::kText;
      return QuoteText(text);
    }
    default: return std::nullopt;
  }
}

}  // namespace tablorn::engine::detail
