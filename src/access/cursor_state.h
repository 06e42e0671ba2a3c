// The state behind a row cursor: the table's pages, the current row and its decoded values.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "access/database_state.h"
#include "access/long_value.h"
#include "access/row_view.h"
#include "access/values.h"

namespace tablorn::access::detail {

// The text forms of one complex column's values, by the key stored in the
// row; read from the column's value table when first needed.
using ComplexTexts = std::unordered_map<std::int32_t, std::string>;

// The state behind RowCursor.
class CursorState {
 public:
  CursorState(std::shared_ptr<DatabaseState> db, TableDef table, bool utf8);

  bool Next();
  std::uint64_t RowNumber() const { return rowNumber_; }
  const TableDef& Table() const { return table_; }

  const Column& Check(int column, std::initializer_list<ColumnKind> kinds) const;
  // The column's stored bytes on the current row, long values assembled
  // and calculated values unwrapped; false for NULL.
  bool Value(int column, const std::uint8_t*& bytes, std::uint32_t& size);
  bool IsNull(int column);
  bool Bool(int column) const;
  std::string& TextBuffer(int column) { return text_[static_cast<std::size_t>(column)]; }
  TextDecoder& Decoder() { return decoder_; }
  const ComplexTexts& Complex(int column);
  [[noreturn]] void Fail(int column, const std::string& what) const;
  [[noreturn]] void FailTable(const std::string& what) const;
  // "table \"T\" is damaged: " + what: rows of the table are missing.
  [[noreturn]] void FailDamaged(const std::string& what) const;

 private:
  bool LoadNextPage();
  void LoadRow(const std::uint8_t* page, unsigned index, int depth);
  ValuePlace Place(int column) const;

  std::shared_ptr<DatabaseState> db_;
  TableDef table_;
  const Layout& layout_;
  std::vector<std::uint32_t> pages_;
  std::size_t nextPage_ = 0;
  std::vector<std::uint8_t> block_;
  std::uint32_t blockFirst_ = 0;
  std::uint32_t blockCount_ = 0;
  const std::uint8_t* page_ = nullptr;
  std::uint32_t pageNumber_ = 0;
  unsigned rowCount_ = 0;
  unsigned rowIndex_ = 0;
  std::vector<std::uint8_t> overflow_;
  RowView row_;
  bool hasRow_ = false;
  std::uint64_t rowNumber_ = 0;
  std::string foreignPage_;  // the first listed page that is not the table's, described
  LongValueReader longValues_;
  TextDecoder decoder_;
  std::vector<std::string> raw_;   // per column: assembled long values
  std::vector<std::string> text_;  // per column: decoded text
  std::vector<std::unique_ptr<ComplexTexts>> complex_;
};

// Reads the key -> text map of a complex column.
ComplexTexts ReadComplexTexts(const std::shared_ptr<DatabaseState>& db, const Column& column);

}  // namespace tablorn::access::detail
