// One SQL statement sent through ODBC, and its result set.
#pragma once

#include <sql.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "odbc/row_reader.h"
#include "records/field.h"
#include "records/result_set.h"
#include "ulib/codepage.h"

namespace tablorn {

class OdbcConnection;
struct OdbcLink;

// One SQL statement and its result set. Open connects, executes, describes
// the columns and reads the first row; Next fetches each following row from
// the driver into the same buffers, so a failure to read a later row
// surfaces from Next.
class OdbcQuery {
 public:
  // Texts are delivered in the given code page.
  OdbcQuery(OdbcConnection& database, CodePage codePage)
      : database_(database), codePage_(std::move(codePage)), set_(codePage_.mode) {}
  ~OdbcQuery();
  OdbcQuery(const OdbcQuery&) = delete;
  OdbcQuery& operator=(const OdbcQuery&) = delete;

  // Sets the statement text (line breaks become CR LF) and finds its
  // parameter markers.
  void SetSQL(std::string_view sql);
  const std::string& SQL() const { return sql_; }
  const std::vector<std::string>& ParamNames() const { return params_; }

  void Open();
  // Closes the statement cursor and drops the rows.
  void Close();
  // Frees the statement handle; throws on failure.
  void Release();
  bool Active() const { return active_; }

  int FieldCount() const { return set_.FieldCount(); }
  const Field& Fields(int index) const { return set_.Fields(index); }
  bool Eof() const { return set_.Eof(); }
  // Reads the next row; at the end sets Eof and keeps the last row current.
  // Does nothing once Eof is set.
  void Next();

  // Rows read so far.
  size_t RecordCount() const { return set_.RowCount(); }

 private:
  OdbcConnection& database_;
  CodePage codePage_;
  std::weak_ptr<OdbcLink> link_;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  bool active_ = false;
  std::string sql_;
  std::vector<std::string> params_;
  ResultSet set_;
  std::optional<RowReader> reader_;
};

}  // namespace tablorn
