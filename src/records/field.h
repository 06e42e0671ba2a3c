// One column of an open result set, read on the current row.
#pragma once

#include <cstdint>
#include <string>

#include "records/field_type.h"
#include "records/field_value.h"
#include "records/row_layout.h"

namespace tablorn {

class ResultSet;

// One column of an open result set, read on the current row.
class Field {
 public:
  Field(std::string name, int32_t fieldNo, TFieldType dataType, uint16_t size)
      : name_(std::move(name)), fieldNo_(fieldNo), dataType_(dataType), size_(size) {}

  // A field of kind ftFloat whose slot holds an exact Currency value, as
  // int64 ten-thousandths (the engine's Currency results; the kind stays
  // the one the ODBC route gives such a column).
  static Field ExactCurrency(std::string name, int32_t fieldNo) {
    Field f(std::move(name), fieldNo, ftFloat, 0);
    f.currency_ = true;
    return f;
  }

  const std::string& FieldName() const { return name_; }
  int32_t FieldNo() const { return fieldNo_; }
  TFieldType DataType() const { return dataType_; }
  uint16_t Size() const { return size_; }

  // True when the current row holds NULL (also when there is no current row).
  bool IsNull() const;
  // The value on the current row, in the form the field's kind is stored in.
  FieldValue Value() const;

 private:
  friend class ResultSet;

  std::string name_;
  int32_t fieldNo_;
  TFieldType dataType_;
  uint16_t size_;
  bool currency_ = false;
  const ResultSet* set_ = nullptr;
  FieldSlot slot_;
};

}  // namespace tablorn
