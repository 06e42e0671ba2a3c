// A record source that serves rows held in memory, for tests of the writers and the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/record_source.h"
#include "records/result_set.h"

namespace tablorn::test {

struct MemoryColumn {
  std::string name;
  TFieldType kind;
  uint16_t size = 0;
};

// One value as text, std::nullopt for NULL. Numbers are written in C
// notation ("-12", "2.5E20"), booleans "1" or "0", dates
// "yyyy-mm-dd hh:mm:ss.fff" (the time or its parts from the right may be
// left out), times "hh:mm:ss.fff" alone, texts and binary values as their
// bytes. The empty text in a column of a fixed-size kind is a value without
// content, as a driver's empty answer gives.
using MemoryValue = std::optional<std::string>;
using MemoryRow = std::vector<MemoryValue>;

// A record source that serves rows held in memory, built through the result
// set's public row-building API as any second route fills it.
class MemorySource final : public RecordSource {
 public:
  MemorySource(std::vector<MemoryColumn> columns, std::vector<MemoryRow> rows);

  void Open(std::string_view sql) override;
  void Close() override { closed_ = true; }
  int FieldCount() const override { return set_.FieldCount(); }
  const Field& Fields(int index) const override { return set_.Fields(index); }
  bool Eof() const override { return set_.Eof(); }
  void Next() override;
  uint64_t RowsRead() const override { return set_.RowCount(); }

  const std::string& Sql() const { return sql_; }
  bool Closed() const { return closed_; }

 private:
  void LoadRow(size_t row);
  void StoreFixed(int index, const std::string& text);

  std::vector<MemoryColumn> columns_;
  std::vector<MemoryRow> rows_;
  ResultSet set_{TextMode::Utf8};
  size_t next_ = 0;
  std::string sql_;
  bool closed_ = false;
};

}  // namespace tablorn::test
