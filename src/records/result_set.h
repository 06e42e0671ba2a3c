// The fields of an open query and its current row, built in one buffer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "records/field.h"
#include "records/row_layout.h"
#include "ulib/codepage.h"

namespace tablorn {

// The fields of an open query and its current row. Only the current row is
// held: the next one is built in the same buffer with BeginRow ... EndRow in
// the layout of row_layout.h, so memory does not grow with the result set.
class ResultSet {
 public:
  // Field names are compared as characters of `names`.
  explicit ResultSet(TextMode names) : names_(names) {}
  ResultSet(const ResultSet&) = delete;
  ResultSet& operator=(const ResultSet&) = delete;

  // Column description: add every field, then fix the row layout.
  void AddField(Field field) { fields_.push_back(std::move(field)); }
  void FixLayout();
  // True when `name` is taken, compared without regard to case.
  bool HasFieldName(const std::string& name) const;
  // `name`, or the first of name_1, name_2, ... that is not taken: both
  // routes name duplicate columns alike.
  std::string UniqueFieldName(const std::string& name) const;

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  const Field& Fields(int index) const { return fields_[static_cast<size_t>(index)]; }

  // Building a row: fixed values go to FixedSlot, variable ones are appended
  // to VariableData in field order, then closed with EndVariable.
  void BeginRow();
  void SetState(int index, ValueState state) {
    row_[fields_[static_cast<size_t>(index)].slot_.state] = static_cast<char>(state);
  }
  char* FixedSlot(int index) { return row_.data() + fields_[static_cast<size_t>(index)].slot_.offset; }
  std::string& VariableData() { return row_; }
  bool IsVariable(int index) const { return fields_[static_cast<size_t>(index)].slot_.variable; }
  void EndVariable(int index);
  // The built row becomes current and Eof is cleared.
  void EndRow();
  // No further row: the last one stays current.
  void SetEof() { eof_ = true; }

  bool Eof() const { return eof_; }
  // The current row, or nullptr when there is none (also while the next one
  // is being built).
  const char* CurrentRow() const { return hasRow_ ? row_.data() : nullptr; }
  uint32_t VariableBase() const { return fixedSize_; }

  // Rows built since the fields were described.
  size_t RowCount() const { return rows_; }
  void Clear();

 private:
  TextMode names_;
  std::vector<Field> fields_;
  uint32_t fixedSize_ = 0;
  std::string row_;
  size_t rows_ = 0;
  bool hasRow_ = false;
  bool eof_ = true;
};

}  // namespace tablorn
