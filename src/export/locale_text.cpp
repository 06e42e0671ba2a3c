// The regional text of a value.
#include "export/locale_text.h"

#include "format/format_date_time.h"
#include "format/number_text.h"
#include "format/regional_settings.h"
#include "records/field.h"

namespace tablorn {

void AppendLocaleText(std::string& out, const FieldValue& value, TFieldType kind, const RegionalSettings& regional) {
  switch (value.type) {
    case ValueType::kNull:
    case ValueType::kEmpty: break;
    case ValueType::kInteger: AppendIntToStr(out, value.integer); break;
    case ValueType::kDouble: AppendFloatToStr(out, value.real, regional.format.DecimalSeparator); break;
    case ValueType::kBoolean: out += value.boolean ? "True" : "False"; break;
    case ValueType::kDateTime: {
      const std::string_view picture = kind == ftDate   ? std::string_view(regional.format.ShortDateFormat)
                                       : kind == ftTime ? std::string_view(regional.format.LongTimeFormat)
                                                        : std::string_view("c");
      AppendFormatDateTime(out, picture, value.real, regional);
      break;
    }
    case ValueType::kText:
    case ValueType::kBytes: out.append(value.bytes); break;
  }
}

std::string LocaleText(const Field& field, const RegionalSettings& regional) {
  std::string out;
  AppendLocaleText(out, field, regional);
  return out;
}

}  // namespace tablorn
