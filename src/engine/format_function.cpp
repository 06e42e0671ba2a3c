// Access's Format function: named formats, text pictures and the choice of picture kind.
#include "engine/format_function.h"

#include <array>
#include <cctype>
#include <cmath>

#include "engine/date_text.h"
#include "engine/function_impl.h"
#include "engine/text_compare.h"
#include "engine/utf8.h"
#include "engine/value_text.h"

namespace tablorn::engine::detail {
namespace {

enum class PictureKind { kNumber, kDate, kText };

// What a picture formats: text placeholders, date letters, or a number.
PictureKind KindOfPicture(std::string_view picture) {
  bool date = false;
  for (size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (c == '"') {
      const size_t end = picture.find('"', i + 1);
      if (end == std::string_view::npos) break;
      i = end;
      continue;
    }
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '@' || c == '&' || c == '<' || c == '>' || c == '!') return PictureKind::kText;
    if (c == '0' || c == '#' || c == '%') return PictureKind::kNumber;
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (std::string_view("dwmqyhnstc").find(lower) != std::string_view::npos) date = true;
    if (lower == 'a' && i + 1 < picture.size() && (picture[i + 1] == '/' || (picture[i + 1] | 0x20) == 'm'))
      date = true;
  }
  return date ? PictureKind::kDate : PictureKind::kNumber;
}

// Text placeholders: @ a character or a blank, & a character or nothing,
// filled from the right (from the left after "!"); < and > change case.
std::string FormatTextPicture(std::string_view text, std::string_view picture) {
  std::u32string chars;
  for (size_t i = 0; i < text.size();) chars += NextCodePoint(text, i);
  int caseMode = 0;
  bool leftToRight = false;
  size_t slots = 0;
  for (char c : picture) {
    if (c == '<') caseMode = -1;
    if (c == '>') caseMode = 1;
    if (c == '!') leftToRight = true;
    if (c == '@' || c == '&') ++slots;
  }
  for (char32_t& cp : chars) cp = caseMode < 0 ? LowerCase(cp) : (caseMode > 0 ? UpperCase(cp) : cp);
  if (slots == 0) {  // "<" or ">" alone: the whole text
    std::string out;
    for (char32_t cp : chars) AppendCodePoint(out, cp);
    return out;
  }
  const size_t extra = chars.size() > slots ? chars.size() - slots : 0;
  const size_t missing = slots > chars.size() ? slots - chars.size() : 0;
  std::string out;
  size_t slot = 0, next = 0;
  for (size_t i = 0; i < picture.size(); ++i) {
    const char c = picture[i];
    if (c == '<' || c == '>' || c == '!') continue;
    if (c == '\\' && i + 1 < picture.size()) {
      out += picture[++i];
      continue;
    }
    if (c != '@' && c != '&') {
      out += c;
      continue;
    }
    const bool empty = leftToRight ? slot >= chars.size() : slot < missing;
    ++slot;
    if (empty) {
      if (c == '@') out += ' ';
      continue;
    }
    const size_t take = (!leftToRight && next == 0) ? extra + 1 : 1;
    for (size_t k = 0; k < take && next < chars.size(); ++k) AppendCodePoint(out, chars[next++]);
    if (leftToRight && slot == slots) {
      while (next < chars.size()) AppendCodePoint(out, chars[next++]);
    }
  }
  return out;
}

std::string GeneralText(const FormatValue& v, const RegionalSettings& regional) {
  std::string out;
  switch (v.type) {
    case FormatValue::Type::kDate: AppendDateText(out, v.number, regional); break;
    case FormatValue::Type::kBoolean: out = BooleanText(v.number != 0); break;
    case FormatValue::Type::kNumber: AppendNumberText(out, v.number, regional.format.DecimalSeparator); break;
    default: out = std::string(v.text); break;
  }
  return out;
}

// The value as a number or a date for a picture of that kind; false for a
// text that is neither (it is then returned unchanged).
bool AsNumber(const FormatValue& v, bool date, const TFormatSettings& fs, double& out) {
  if (v.type != FormatValue::Type::kText) {
    out = v.number;
    return true;
  }
  const auto parsed = date ? ParseDateText(v.text, LocaleDateOrder(fs), fs) : std::nullopt;
  const auto number = parsed ? parsed : ParseNumberText(v.text, fs.DecimalSeparator);
  if (!number) return false;
  out = *number;
  return true;
}

struct Named {
  std::string_view name;
  std::string_view picture;
  bool date;
};

constexpr std::array<Named, 12> kNamed = {{
    {"Long Date", "dddddd", true},
    {"Medium Date", "dd-mmm-yy", true},
    {"Short Date", "ddddd", true},
    {"Long Time", "ttttt", true},
    {"Medium Time", "hh:nn AMPM", true},
    {"Short Time", "hh:nn", true},
    {"Fixed", "0.00", false},
    {"Standard", "#,##0.00", false},
    {"Percent", "0.00%", false},
    {"Scientific", "0.00E+00", false},
    {"Currency", "#,##0.00", false},
    {"General Number", "", false},
}};

std::optional<std::string> FormatNamed(const FormatValue& value, std::string_view picture, int firstDay, int firstWeek,
                                       const RegionalSettings& regional) {
  const TFormatSettings& fs = regional.format;
  static constexpr std::array<std::pair<std::string_view, std::array<const char*, 2>>, 3> kWords = {
      {{"Yes/No", {"Yes", "No"}}, {"True/False", {"True", "False"}}, {"On/Off", {"On", "Off"}}}};
  double number = 0;
  for (const auto& [name, words] : kWords) {
    if (!SameText(picture, name)) continue;
    if (!AsNumber(value, false, fs, number)) return std::string(value.text);
    return std::string(words[number != 0 ? 0 : 1]);
  }
  if (SameText(picture, "General Date")) {
    if (!AsNumber(value, true, fs, number)) return std::string(value.text);
    return GeneralText(FormatValue{FormatValue::Type::kDate, number, {}}, regional);
  }
  for (const Named& n : kNamed) {
    if (!SameText(picture, n.name)) continue;
    if (!AsNumber(value, n.date, fs, number)) return std::string(value.text);
    if (n.picture.empty()) return GeneralText(FormatValue{FormatValue::Type::kNumber, number, {}}, regional);
    return n.date ? FormatDatePicture(number, n.picture, firstDay, firstWeek, regional)
                  : FormatNumberPicture(number, n.picture, fs.DecimalSeparator);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FormatAccess(const FormatValue& value, std::string_view picture, int firstDayOfWeek,
                                        int firstWeekOfYear, const RegionalSettings& regional) {
  const char decimal = regional.format.DecimalSeparator;
  if (value.type == FormatValue::Type::kNull) {
    const auto sections = PictureSections(picture);
    if (sections.size() < 4) return std::nullopt;
    return FormatNumberPicture(0, sections[3], decimal);
  }
  if (picture.empty()) return GeneralText(value, regional);
  if (auto named = FormatNamed(value, picture, firstDayOfWeek, firstWeekOfYear, regional)) return named;
  const PictureKind kind = KindOfPicture(picture);
  if (kind == PictureKind::kText) return FormatTextPicture(GeneralText(value, regional), picture);
  double number = 0;
  if (!AsNumber(value, kind == PictureKind::kDate, regional.format, number)) return std::string(value.text);
  if (kind == PictureKind::kDate) return FormatDatePicture(number, picture, firstDayOfWeek, firstWeekOfYear, regional);
  return FormatNumberPicture(number, picture, decimal);
}

// Format(value, kind letter, [picture, [firstdayofweek, [firstweekofyear]]]).
void FnFormat(const Args& a) {
  FormatValue v;
  std::string scratch;
  if (!a.IsNull(0)) {
    const char letter = a.Letter(1);
    const bool text = sqlite3_value_type(a.Raw(0)) == SQLITE_TEXT || sqlite3_value_type(a.Raw(0)) == SQLITE_BLOB;
    if (letter == 'D') v.type = FormatValue::Type::kDate;
    else if (letter == 'B') v.type = FormatValue::Type::kBoolean;
    else v.type = text ? FormatValue::Type::kText : FormatValue::Type::kNumber;
    if (v.type == FormatValue::Type::kText) v.text = a.Text(0, scratch);
    else v.number = a.Number(0);
  }
  std::string pictureScratch;
  const std::string_view picture = a.Has(2) && !a.IsNull(2) ? a.Text(2, pictureScratch) : std::string_view();
  int firstDay = 1, firstWeek = 1;
  if (a.Has(3) && !a.IsNull(3)) firstDay = static_cast<int>(a.WholeNumber(3));
  if (a.Has(4) && !a.IsNull(4)) firstWeek = static_cast<int>(a.WholeNumber(4));
  if (firstDay < 0 || firstDay > 7 || firstWeek < 0 || firstWeek > 3) a.Fail("Invalid procedure call or argument");
  const auto out = FormatAccess(v, picture, firstDay == 0 ? 1 : firstDay, firstWeek == 0 ? 1 : firstWeek, a.Regional());
  if (!out) return a.ResultNull();
  a.ResultText(*out);
}

namespace {

// The optional Tristate arguments of FormatNumber and its kin: -1 True, 0
// False, -2 (and none) the default.
bool Tristate(const Args& a, int i, bool fallback) {
  if (!a.Has(i) || a.IsNull(i)) return fallback;
  const int64_t v = a.WholeNumber(i);
  return v == -2 ? fallback : v != 0;
}

// FormatNumber, FormatCurrency and FormatPercent: digits after the
// separator (-1: two), a leading zero, parentheses for negatives, grouping.
void FormatFixed(const Args& a, bool percent) {
  if (a.IsNull(0)) return a.ResultNull();
  const int64_t places = a.Has(1) && !a.IsNull(1) ? a.WholeNumber(1) : -1;
  if (places < -1 || places > 99) a.Fail("Invalid procedure call or argument");
  const bool leading = Tristate(a, 2, true), parens = Tristate(a, 3, false), group = Tristate(a, 4, true);
  std::string picture = group ? "#,##" : "#";
  picture += leading ? "0" : "#";
  const int64_t digits = places == -1 ? 2 : places;
  if (digits > 0) picture += "." + std::string(static_cast<size_t>(digits), '0');
  if (percent) picture += "%";
  const double v = a.Number(0);
  std::string out = FormatNumberPicture(parens ? std::fabs(v) : v, picture, a.Regional().format.DecimalSeparator);
  if (parens && v < 0 && out.find_first_of("123456789") != std::string::npos) out = "(" + out + ")";
  a.ResultText(out);
}

}  // namespace

void FnFormatNumber(const Args& a) { FormatFixed(a, false); }
void FnFormatCurrency(const Args& a) { FormatFixed(a, false); }
void FnFormatPercent(const Args& a) { FormatFixed(a, true); }

// FormatDateTime(date [, format]): 0 General Date, 1 Long Date, 2 Short
// Date, 3 Long Time, 4 Short Time.
void FnFormatDateTime(const Args& a) {
  static constexpr std::string_view kNamed[] = {"General Date", "Long Date", "Short Date", "Long Time", "Short Time"};
  if (a.IsNull(0)) return a.ResultNull();
  const int64_t how = a.Has(1) && !a.IsNull(1) ? a.WholeNumber(1) : 0;
  if (how < 0 || how > 4) a.Fail("Invalid procedure call or argument: format " + std::to_string(how));
  FormatValue v;
  v.type = FormatValue::Type::kDate;
  v.number = a.Date(0);
  const auto out = FormatAccess(v, kNamed[how], 1, 1, a.Regional());
  if (!out) return a.ResultNull();
  a.ResultText(*out);
}
}  // namespace tablorn::engine::detail
