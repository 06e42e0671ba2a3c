#pragma once

#include <sql.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "source/field.h"
#include "source/result_set.h"

namespace tablorn {

class OdbcConnection;
struct OdbcLink;

// One SQL statement and its result set. Open connects, executes and reads
// every row; the writers then walk the rows with Eof, Next and Fields.
class OdbcQuery {
 public:
  OdbcQuery() = default;
  ~OdbcQuery();
  OdbcQuery(const OdbcQuery&) = delete;
  OdbcQuery& operator=(const OdbcQuery&) = delete;

  OdbcConnection* Database = nullptr;
  int PacketRecords = 10;           // -1: the whole result set is read at Open
  bool UsePrimaryKeyAsKey = true;   // off: no key metadata is asked for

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
  void Next() { set_.Next(); }

  size_t RecordCount() const { return set_.RowCount(); }
  // Bytes reserved for the stored rows.
  size_t RowBytes() const { return set_.BytesReserved(); }

 private:
  std::weak_ptr<OdbcLink> link_;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  bool active_ = false;
  std::string sql_;
  std::vector<std::string> params_;
  ResultSet set_;
};

}  // namespace tablorn
