// Fixing the row layout, naming fields uniquely and building rows.
#include "records/result_set.h"

#include <cstdint>
#include <cstring>

#include "records/field_compare.h"
#include "ulib/error.h"

namespace tablorn {
namespace {

// Bytes of the fixed slot of a kind; 0 marks a variable-length kind.
uint32_t FixedWidth(TFieldType type) {
  switch (type) {
    case ftBoolean: return 1;
    // clang-format off
    case ftSmallint: case ftWord: return 2;
    case ftInteger: case ftAutoInc: return 4;
    case ftLargeint: case ftFloat: case ftCurrency: case ftDate: case ftTime: case ftDateTime: return 8;
    // clang-format on
    case ftVariant: return 9;  // a tag byte and 8 value bytes
    default: return 0;
  }
}

}  // namespace

void ResultSet::FixLayout() {
  uint32_t offset = static_cast<uint32_t>(fields_.size());
  uint32_t previousEnd = 0;
  for (size_t i = 0; i < fields_.size(); ++i) {
    Field& field = fields_[i];
    field.set_ = this;
    field.slot_.state = static_cast<uint32_t>(i);
    field.slot_.offset = offset;
    const uint32_t width = FixedWidth(field.DataType());
    field.slot_.variable = width == 0;
    if (field.slot_.variable) {
      field.slot_.previousEnd = previousEnd;
      previousEnd = offset;
      offset += sizeof(uint32_t);
    } else {
      offset += width;
    }
  }
  fixedSize_ = offset;
}

bool ResultSet::HasFieldName(const std::string& name) const {
  for (const Field& field : fields_) {
    if (SameFieldName(field.FieldName(), name, names_)) return true;
  }
  return false;
}

std::string ResultSet::UniqueFieldName(const std::string& name) const {
  if (!HasFieldName(name)) return name;
  for (int n = 1;; ++n) {
    std::string candidate = name + "_" + std::to_string(n);
    if (!HasFieldName(candidate)) return candidate;
  }
}

void ResultSet::BeginRow() {
  hasRow_ = false;
  row_.assign(fixedSize_, '\0');  // keeps the buffer's capacity
}

void ResultSet::EndVariable(int index) {
  if (row_.size() > UINT32_MAX) throw Error("A row of the result set is larger than 4 GB.");
  const uint32_t end = static_cast<uint32_t>(row_.size());
  std::memcpy(row_.data() + fields_[static_cast<size_t>(index)].slot_.offset, &end, sizeof end);
}

void ResultSet::EndRow() {
  hasRow_ = true;
  eof_ = false;
  ++rows_;
}

void ResultSet::Clear() {
  fields_.clear();
  fixedSize_ = 0;
  row_.clear();
  row_.shrink_to_fit();
  rows_ = 0;
  hasRow_ = false;
  eof_ = true;
}

}  // namespace tablorn
