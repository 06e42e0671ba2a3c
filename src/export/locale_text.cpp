// The regional text of a value.
#include "export/locale_text.h"

#include <cmath>

#include "format/number_text.h"

namespace tablorn {
namespace {

// 1930-01-01 and 2030-01-01 as days since 1899-12-30: the years a
// two-digit year names without doubt.
constexpr double kFirstTwoDigitDay = 10959;
constexpr double kPastTwoDigitDays = 47484;

}  // namespace

std::string WithFourDigitYears(std::string_view picture) {
  std::string out;
  for (size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '"' || c == '\'') {
      // Quoted text is literal: copied to its closing quote.
      const size_t end = picture.find(c, i + 1);
      const size_t stop = end == std::string_view::npos ? picture.size() : end + 1;
      out.append(picture.substr(i, stop - i));
      i = stop;
      continue;
    }
    size_t run = 0;
    while (i + run < picture.size() && (picture[i + run] == 'y' || picture[i + run] == 'Y')) ++run;
    if (run == 0) {
      out += c;
      ++i;
      continue;
    }
    out.append(run == 2 ? std::string_view("yyyy") : picture.substr(i, run));
    i += run;
  }
  return out;
}

LocaleTextWriter::DatePictures::DatePictures(const RegionalSettings& regional)
    : date(regional.format.ShortDateFormat, regional),
      time(regional.format.LongTimeFormat, regional),
      dateTime("c", regional) {}

LocaleTextWriter::LocaleTextWriter(const RegionalSettings& regional) : regional_(regional), pictures_(regional) {
  std::string wide = WithFourDigitYears(regional.format.ShortDateFormat);
  if (wide == regional.format.ShortDateFormat) return;
  RegionalSettings fourDigitYears = regional;
  fourDigitYears.format.ShortDateFormat = std::move(wide);
  fourDigitYears_.emplace(fourDigitYears);
}

void LocaleTextWriter::Append(std::string& out, const FieldValue& value, TFieldType kind) const {
  switch (value.type) {
    case ValueType::kNull:
    case ValueType::kEmpty: break;
    case ValueType::kInteger: AppendIntToStr(out, value.integer); break;
    case ValueType::kDouble: AppendFloatToStr(out, value.real, regional_.format.DecimalSeparator); break;
    case ValueType::kCurrency: AppendCurrencyText(out, value.integer, regional_.format.DecimalSeparator); break;
    case ValueType::kBoolean: out += value.boolean ? "True" : "False"; break;
    case ValueType::kDateTime: {
      const bool ambiguous = value.real < kFirstTwoDigitDay || value.real >= kPastTwoDigitDays;
      const DatePictures& pictures = ambiguous && fourDigitYears_ ? *fourDigitYears_ : pictures_;
      // A date column's value keeps its time when it has one: the time is data.
      const bool dateOnly = kind == ftDate && value.real == std::trunc(value.real);
      const DatePicture& picture = dateOnly ? pictures.date : kind == ftTime ? pictures.time : pictures.dateTime;
      picture.Append(out, value.real);
      break;
    }
    case ValueType::kText:
    case ValueType::kBytes: out.append(value.bytes); break;
  }
}

}  // namespace tablorn
