// Reading a field's typed value out of the current row.
#include "records/field.h"

#include <cstring>

#include "records/result_set.h"

namespace tablorn {
namespace {

template <typename T>
T Load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

FieldValue Of(ValueType type) {
  FieldValue v;
  v.type = type;
  return v;
}

FieldValue Integer(int64_t value) {
  FieldValue v;
  v.type = ValueType::kInteger;
  v.integer = value;
  return v;
}

FieldValue Real(ValueType type, double value) {
  FieldValue v;
  v.type = type;
  v.real = value;
  return v;
}

}  // namespace

bool Field::IsNull() const {
  const char* row = set_ != nullptr ? set_->CurrentRow() : nullptr;
  return row == nullptr || static_cast<ValueState>(row[slot_.state]) == ValueState::kNull;
}

FieldValue Field::Value() const {
  const char* row = set_ != nullptr ? set_->CurrentRow() : nullptr;
  if (row == nullptr) return {};
  switch (static_cast<ValueState>(row[slot_.state])) {
    case ValueState::kNull: return {};
    case ValueState::kEmpty: return Of(ValueType::kEmpty);
    case ValueState::kValue: break;
  }
  if (slot_.variable) {
    FieldValue v;
    v.type = IsBinaryKind(dataType_) ? ValueType::kBytes : ValueType::kText;
    v.bytes = VariableBytes(row, slot_, set_->VariableBase());
    return v;
  }
  const char* value = row + slot_.offset;
  switch (dataType_) {
    case ftSmallint: return Integer(Load<int16_t>(value));
    case ftWord: return Integer(Load<uint16_t>(value));
    case ftInteger:
    case ftAutoInc: return Integer(Load<int32_t>(value));
    case ftLargeint: return Integer(Load<int64_t>(value));
    case ftFloat:
      if (currency_) {
        FieldValue v = Integer(Load<int64_t>(value));
        v.type = ValueType::kCurrency;
        return v;
      }
      return Real(ValueType::kDouble, Load<double>(value));
    case ftCurrency: return Real(ValueType::kDouble, Load<double>(value));
    case ftBoolean: {
      FieldValue v;
      v.type = ValueType::kBoolean;
      v.boolean = value[0] != 0;
      return v;
    }
    case ftDate:
    case ftTime:
    case ftDateTime: return Real(ValueType::kDateTime, Load<double>(value));
    case ftVariant:
      if (value[0] == 1) return Integer(Load<int64_t>(value + 1));
      if (value[0] == 2) return Real(ValueType::kDouble, Load<double>(value + 1));
      return Of(ValueType::kEmpty);
    default: return Of(ValueType::kEmpty);
  }
}

}  // namespace tablorn
