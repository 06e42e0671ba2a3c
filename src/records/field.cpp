#include "records/field.h"

#include <cstring>

#include "format/format_date_time.h"
#include "format/format_settings.h"
#include "format/number_text.h"
#include "records/result_set.h"

namespace tablorn {
namespace {

template <typename T>
T Load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

bool Field::IsNull() const {
  const char* row = set_ != nullptr ? set_->CurrentRow() : nullptr;
  return row == nullptr || static_cast<ValueState>(row[slot_.state]) == ValueState::kNull;
}

std::string Field::AsString() const {
  std::string out;
  AppendAsString(out);
  return out;
}

void Field::AppendAsString(std::string& out) const {
  const char* row = set_ != nullptr ? set_->CurrentRow() : nullptr;
  if (row == nullptr || static_cast<ValueState>(row[slot_.state]) != ValueState::kValue) return;
  if (slot_.variable) {
    out.append(VariableBytes(row, slot_, set_->VariableBase()));
    return;
  }
  const char* value = row + slot_.offset;
  switch (dataType_) {
    case ftSmallint: AppendIntToStr(out, Load<int16_t>(value)); break;
    case ftWord: AppendIntToStr(out, Load<uint16_t>(value)); break;
    case ftInteger:
    case ftAutoInc: AppendIntToStr(out, Load<int32_t>(value)); break;
    case ftLargeint: AppendIntToStr(out, Load<int64_t>(value)); break;
    case ftFloat:
    case ftCurrency: AppendFloatToStr(out, Load<double>(value)); break;
    case ftBoolean: out += value[0] != 0 ? "True" : "False"; break;
    case ftDate: AppendFormatDateTime(out, FormatSettings().ShortDateFormat, Load<double>(value)); break;
    case ftTime: AppendFormatDateTime(out, FormatSettings().LongTimeFormat, Load<double>(value)); break;
    case ftDateTime: AppendFormatDateTime(out, "c", Load<double>(value)); break;
    case ftVariant:
      if (value[0] == 1) {
        AppendIntToStr(out, Load<int64_t>(value + 1));
      } else if (value[0] == 2) {
        AppendFloatToStr(out, Load<double>(value + 1));
      }
      break;
    default: break;
  }
}

TDateTime Field::AsDateTime() const {
  const char* row = set_ != nullptr ? set_->CurrentRow() : nullptr;
  if (row == nullptr || static_cast<ValueState>(row[slot_.state]) != ValueState::kValue || slot_.variable) return 0;
  switch (dataType_) {
    case ftDate:
    case ftTime:
    case ftDateTime: return Load<double>(row + slot_.offset);
    default: return 0;
  }
}

}  // namespace tablorn
