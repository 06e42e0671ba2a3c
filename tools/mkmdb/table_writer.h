// Streaming the rows of one table into pages, then its definition and usage map.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mkmdb/column.h"
#include "mkmdb/index_definition.h"
#include "mkmdb/page_file.h"
#include "mkmdb/row_page.h"
#include "mkmdb/usage_map.h"

namespace tablorn::mkmdb {

// A value in its text form (as in a description file); nullopt is NULL.
using FieldText = std::optional<std::string_view>;

// Streams the rows of one table into data pages and long-value pages; the
// table definition and the usage map follow in Finish.
class TableWriter {
 public:
  // tdef_page: the page the definition must live on (the catalog's fixed
  // place), or 0 to allocate it here.
  TableWriter(PageFile& file, MapStore& maps, std::string name, std::vector<Column> columns, bool system_table = false,
              std::uint32_t tdef_page = 0);

  void AddRow(std::span<const FieldText> values);
  // Writes what is left; returns the page of the table definition.
  std::uint32_t Finish();
  // Finish in two steps, so that indexes can still be added between them
  // (the foreign keys of relationships declared after the table).
  void FinishRows();
  std::uint32_t WriteDefinition();

  // An index over columns of the table; returns its logical number.
  int AddIndex(IndexSpec index);
  // The column with this name (letter case aside), or -1.
  int ColumnIndex(std::string_view name) const;
  std::vector<Column> columns() const;
  const std::vector<IndexSpec>& indexes() const { return indexes_; }
  // Sets the AutoNumber flag and the properties of a column.
  void SetColumnProperties(int column, bool autoNumber, bool required, std::string defaultValue,
                           std::string validationRule);

  std::uint32_t tdef_page() const { return tdef_page_; }
  const std::string& name() const { return name_; }
  std::uint64_t row_count() const { return row_count_; }

 private:
  struct ColumnLayout {
    Column column;
    int number = 0;        // position in the row and bit in the null mask
    int fixed_offset = 0;  // fixed columns
    int var_index = -1;    // variable columns
  };

  void EncodeRow(std::span<const FieldText> values);
  std::uint32_t StoreSinglePage(std::string_view bytes);
  std::uint32_t StoreChain(std::string_view bytes);
  void PlaceRow();
  void WriteDefinitionPages(const std::string& def);
  [[noreturn]] void Fail(const std::string& message) const;

  PageFile& file_;
  MapStore& maps_;
  std::string name_;
  std::vector<ColumnLayout> layout_;
  bool system_table_;
  int fixed_size_ = 0;
  int var_count_ = 0;
  std::uint32_t tdef_page_ = 0;
  std::uint32_t usage_map_ = 0;
  std::uint32_t free_map_ = 0;
  bool rows_finished_ = false;
  std::vector<IndexSpec> indexes_;

  RowPage data_page_;
  std::uint32_t data_page_number_ = 0;
  bool data_open_ = false;
  std::vector<std::uint32_t> data_pages_;

  RowPage lval_page_;
  std::uint32_t lval_page_number_ = 0;
  bool lval_open_ = false;

  std::uint64_t row_count_ = 0;
  // Scratch buffers kept across rows.
  std::string row_;
  std::vector<std::uint8_t> mask_;
  std::vector<std::string> col_bytes_;  // variable values as stored
  std::vector<bool> present_;           // null-mask bit of each column
  std::vector<int> var_offsets_;
  std::string scratch_;
};

}  // namespace tablorn::mkmdb
