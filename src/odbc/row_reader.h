// The rows of an executed statement, read from the driver into a result set.
#pragma once

#include <sql.h>

#include <string>
#include <vector>

#include "odbc/column_description.h"
#include "odbc/wide_text.h"
#include "records/result_set.h"

namespace tablorn {

struct OdbcApi;

// Reads the rows of an executed statement into a result set, one SQLFetch
// and, on the normal path, one SQLGetData per field. Values that do not fit
// their first buffer are read on until complete.
class RowReader {
 public:
  // Wide texts are converted to the character set `charset`.
  RowReader(const OdbcApi& api, SQLHSTMT stmt, ResultSet& set, std::vector<ColumnRead> plans,
            const std::string& charset);

  // Fetches and stores the next row; false when the result set has no more.
  bool ReadRow();

 private:
  void LoadField(int index);
  // Reads the value of one field as its kind asks; variable-length bytes
  // are appended to `row`, whose value bytes begin at `start`.
  ValueState LoadValue(int index, std::string& row, size_t start);
  // Reads a character or binary value in chunks, appending its bytes to
  // `out`; returns the value's state.
  ValueState ReadChunks(int index, SQLSMALLINT cType, size_t firstRoom, size_t terminator, bool longValue,
                        std::string& out);
  // One fixed-size read into the zeroed scratch buffer.
  SQLRETURN ReadFixed(int index, SQLSMALLINT cType, SQLLEN length, SQLLEN& indicator);
  [[noreturn]] void Fail(SQLRETURN rc, int index, std::string_view format);
  ValueState LoadSmallint(int index, char* slot);
  ValueState LoadFloat(int index, char* slot);
  ValueState LoadVariant(int index, char* slot);
  ValueState LoadFixed(int index, SQLSMALLINT cType, SQLLEN length);
  ValueState LoadWideText(int index, bool isLong, std::string& row);

  const OdbcApi& api_;
  SQLHSTMT stmt_;
  ResultSet& set_;
  std::vector<ColumnRead> plans_;
  WideTextConverter wide_;
  std::string chunk_;
  std::string text_;
  alignas(16) unsigned char scratch_[64];
};

}  // namespace tablorn
