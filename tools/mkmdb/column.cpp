// Reading column types from their names, and what each type stores.
#include "mkmdb/column.h"

#include <charconv>
#include <string>

#include "ulib/error.h"

namespace tablorn::mkmdb {
namespace {

// Turns the type names of a description into column records, spells them back in canonical form,
// and maps each type to the reader's kind and to its storage. Parsing first folds the text to a
// bare lower-case form, then splits off the arguments in parentheses and checks their ranges, so a
// returned column has a size or precision within limits. The mappings at the end lean on one
// another: the fixed size is looked up through the reader's kind, which keeps writer and reader on
// the same widths.
std::string Normalize(std::string_view text) {
  // Lower case without blanks, slashes and underscores: "Long Integer",
  // "long_integer" and "LongInteger" name the same type.
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '/' || c == '_') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out.push_back(c);
  }
  return out;
}

// The whole text must be a number: from_chars skips no blanks, and an empty text, trailing
// characters or an overflow all throw. A minus sign does parse, so the callers check the range.
// The second argument serves the error message alone.
int ParseInt(std::string_view text, std::string_view whole) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw Error("bad number \"" + std::string(text) + "\" in column type \"" + std::string(whole) + "\"");
  }
  return value;
}

}  // namespace

Column ParseColumnType(std::string_view type_text) {
  const std::string t = Normalize(type_text);
  Column c;
  std::string base = t;
  std::string args;
  if (auto open = t.find('('); open != std::string::npos) {
    // The text is not empty here, since it holds an opening parenthesis, so back() is valid.
    if (t.back() != ')') throw Error("malformed column type \"" + std::string(type_text) + "\"");
    base = t.substr(0, open);
    // Drops both parentheses: "text(50)" has 8 characters with the opening one at 4, so 8 - 4 - 2
    // = 2 characters from position 5 give "50".
    args = t.substr(open + 1, t.size() - open - 2);
  }
  // Tests for empty arguments, so "Memo()" passes like "Memo" while "Long(4)" throws.
  auto no_args = [&] {
    if (!args.empty()) throw Error("column type \"" + std::string(type_text) + "\" takes no size");
  };
  if (base == "text" || base == "varchar") {
    c.type = ColumnType::kText;
    c.size = args.empty() ? 255 : ParseInt(args, type_text);
    if (c.size < 1 || c.size > 255) throw Error("Text size must be 1 to 255: \"" + std::string(type_text) + "\"");
  } else if (base == "decimal" || base == "numeric") {
    c.type = ColumnType::kDecimal;
    c.precision = 18;
    c.scale = 0;
    if (!args.empty()) {
      auto comma = args.find(',');
      // Without a comma, find gives npos and substr takes the whole text: "Decimal(10)" becomes
      // precision 10, scale 0. In "Decimal(10,)" the scale is an empty text, which ParseInt
      // rejects.
      c.precision = ParseInt(std::string_view(args).substr(0, comma), type_text);
      if (comma != std::string::npos) c.scale = ParseInt(std::string_view(args).substr(comma + 1), type_text);
    }
    if (c.precision < 1 || c.precision > 28 || c.scale < 0 || c.scale > c.precision) {
      throw Error("Decimal needs 1 <= precision <= 28 and 0 <= scale <= precision: \"" + std::string(type_text) + "\"");
    }
  } else {
    no_args();
    if (base == "memo" || base == "longtext") c.type = ColumnType::kMemo;
    else if (base == "byte") c.type = ColumnType::kByte;
    else if (base == "integer" || base == "int" || base == "short") c.type = ColumnType::kInteger;
    else if (base == "long" || base == "longinteger") c.type = ColumnType::kLong;
    else if (base == "single") c.type = ColumnType::kSingle;
    else if (base == "double") c.type = ColumnType::kDouble;
    else if (base == "currency" || base == "money") c.type = ColumnType::kCurrency;
    else if (base == "datetime" || base == "date") c.type = ColumnType::kDateTime;
    else if (base == "yesno" || base == "boolean" || base == "bool") c.type = ColumnType::kYesNo;
    else if (base == "ole" || base == "oleobject") c.type = ColumnType::kOle;
    else if (base == "guid" || base == "replicationid") c.type = ColumnType::kGuid;
    else if (base == "bigint" || base == "largenumber") c.type = ColumnType::kBigInt;
    else throw Error("unknown column type \"" + std::string(type_text) + "\"");
  }
  return c;
}

// Searching from the right lets a name contain colons: "A:B:Long" is column "A:B" of type Long. An
// empty name throws here, an empty type in ParseColumnType.
Column ParseColumnSpec(std::string_view spec) {
  auto colon = spec.rfind(':');
  if (colon == std::string_view::npos || colon == 0) {
    throw Error("column \"" + std::string(spec) + "\" needs the form Name:Type");
  }
  Column c = ParseColumnType(spec.substr(colon + 1));
  c.name = std::string(spec.substr(0, colon));
  return c;
}

// The result can be read back by ParseColumnType and gives the same type, size, precision and
// scale.
std::string TypeName(const Column& column) {
  switch (column.type) {
    case ColumnType::kText: return "Text(" + std::to_string(column.size) + ")";
    case ColumnType::kMemo: return "Memo";
    case ColumnType::kByte: return "Byte";
    case ColumnType::kInteger: return "Integer";
    case ColumnType::kLong: return "Long";
    case ColumnType::kSingle: return "Single";
    case ColumnType::kDouble: return "Double";
    case ColumnType::kCurrency: return "Currency";
    case ColumnType::kDateTime: return "DateTime";
    case ColumnType::kYesNo: return "YesNo";
    case ColumnType::kOle: return "OLE";
    case ColumnType::kGuid: return "GUID";
    case ColumnType::kBigInt: return "BigInt";
    case ColumnType::kDecimal:
      return "Decimal(" + std::to_string(column.precision) + "," + std::to_string(column.scale) + ")";
  }
  // Reached just for a value outside the enumeration. With no default label above, compilers can
  // warn when a new type lacks its case.
  return "?";
}

access::ColumnKind AccessKind(ColumnType type) {
  using access::ColumnKind;
  switch (type) {
    case ColumnType::kText: return ColumnKind::Text;
    case ColumnType::kMemo: return ColumnKind::Memo;
    case ColumnType::kByte: return ColumnKind::Byte;
    case ColumnType::kInteger: return ColumnKind::Integer;
    case ColumnType::kLong: return ColumnKind::Long;
    case ColumnType::kSingle: return ColumnKind::Single;
    case ColumnType::kDouble: return ColumnKind::Double;
    case ColumnType::kCurrency: return ColumnKind::Currency;
    case ColumnType::kDateTime: return ColumnKind::DateTime;
    case ColumnType::kYesNo: return ColumnKind::Boolean;
    case ColumnType::kOle: return ColumnKind::Ole;
    case ColumnType::kGuid: return ColumnKind::Guid;
    case ColumnType::kDecimal: return ColumnKind::Numeric;
    case ColumnType::kBigInt: return ColumnKind::BigInt;
  }
  return ColumnKind::Unknown;
}

int FixedSize(ColumnType type) { return access::NaturalSize(AccessKind(type), 0); }

// Yes/No counts as fixed although it takes no bytes in the row, so a FixedSize of 0 does not by
// itself mean variable length.
bool IsFixed(ColumnType type) {
  return type != ColumnType::kText && type != ColumnType::kMemo && type != ColumnType::kOle;
}

}  // namespace tablorn::mkmdb
