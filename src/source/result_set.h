#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "source/field.h"
#include "source/row_layout.h"
#include "source/row_store.h"

namespace tablorn {

// The fields and rows of an open query and the current row. Rows are built
// one at a time with BeginRow ... EndRow in the layout of row_layout.h.
class ResultSet {
 public:
  ResultSet() = default;
  ResultSet(const ResultSet&) = delete;
  ResultSet& operator=(const ResultSet&) = delete;

  // Column description: add every field, then fix the row layout.
  void AddField(Field field) { fields_.push_back(std::move(field)); }
  void FixLayout();
  // True when `name` is taken, compared without regard to case.
  bool HasFieldName(const std::string& name) const;

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  const Field& Fields(int index) const { return fields_[static_cast<size_t>(index)]; }

  // Building a row: fixed values go to FixedSlot, variable ones are appended
  // to VariableData in field order, then closed with EndVariable.
  void BeginRow();
  void SetState(int index, ValueState state) { row_[fields_[static_cast<size_t>(index)].slot_.state] = static_cast<char>(state); }
  char* FixedSlot(int index) { return row_.data() + fields_[static_cast<size_t>(index)].slot_.offset; }
  std::string& VariableData() { return row_; }
  bool IsVariable(int index) const { return fields_[static_cast<size_t>(index)].slot_.variable; }
  void EndVariable(int index);
  void EndRow();

  // The walk: First makes the first row current; Next moves on or sets Eof.
  void First();
  bool Eof() const { return eof_; }
  void Next();
  const char* CurrentRow() const { return current_; }
  uint32_t VariableBase() const { return fixedSize_; }

  size_t RowCount() const { return store_.Count(); }
  size_t BytesReserved() const { return store_.BytesReserved(); }
  void Clear();

 private:
  std::vector<Field> fields_;
  uint32_t fixedSize_ = 0;
  std::string row_;
  RowStore store_;
  size_t position_ = 0;
  const char* current_ = nullptr;
  bool eof_ = true;
};

}  // namespace tablorn
