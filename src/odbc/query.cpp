// Preparing, executing and fetching one statement through ODBC.
#include "odbc/query.h"

#include "odbc/column_description.h"
#include "odbc/connection.h"
#include "odbc/odbc_api.h"
#include "odbc/odbc_error.h"
#include "odbc/odbc_handle.h"
#include "odbc/row_reader.h"
#include "odbc/sql_text.h"
#include "odbc/transaction.h"

namespace tablorn {

OdbcQuery::~OdbcQuery() {
  // A statement of a connection that is gone was freed with it.
  const std::shared_ptr<OdbcLink> link = link_.lock();
  if (stmt_ != SQL_NULL_HSTMT && link && link->connected) {
    FreeOdbcHandle(link->env->Api(), SQL_HANDLE_STMT, stmt_, FreeFailure::kIgnore);
  }
}

void OdbcQuery::SetSQL(std::string_view sql) {
  sql_ = JoinSqlLines(sql);
  params_ = ScanParamMarkers(sql_);
}

void OdbcQuery::Open() {
  if (active_) return;
  reader_.reset();
  set_.Clear();

  database_.Connect();
  OdbcTransaction* transaction = database_.Transaction();
  if (transaction != nullptr && !transaction->Active()) transaction->Start(database_);
  const std::shared_ptr<OdbcLink>& link = database_.Link();
  link_ = link;
  const OdbcApi& api = link->env->Api();
  if (stmt_ == SQL_NULL_HSTMT) {
    SQLHANDLE stmt = SQL_NULL_HANDLE;
    ODBCCheckResult(api, api.AllocHandle(SQL_HANDLE_STMT, link->dbc, &stmt), SQL_HANDLE_DBC, link->dbc,
                    "Could not allocate ODBC Statement handle.");
    stmt_ = stmt;
  }

  std::string text = StatementForDriver(sql_);
  if (!params_.empty()) text = ReplaceParamMarkers(text);
  ODBCCheckResult(api,
                  api.Prepare(stmt_, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size())),
                  SQL_HANDLE_STMT, stmt_, "Could not prepare statement.");
  // Parameters never get a value, so such a statement is never executed.
  if (!params_.empty()) {
    throw Error(FormatMessage("Parameter %d is of type %s, which not supported yet", {0, "Unknown"}));
  }
  const SQLRETURN rc = api.Execute(stmt_);
  if (rc != SQL_NO_DATA) ODBCCheckResult(api, rc, SQL_HANDLE_STMT, stmt_, "Could not execute statement.");
  SQLSMALLINT columns = 0;
  if (!Succeeded(api.NumResultCols(stmt_, &columns)) || columns == 0) {
    throw Error("Cannot open a non-select statement");
  }

  std::vector<ColumnRead> plans = DescribeColumns(api, stmt_, set_);
  set_.FixLayout();
  reader_.emplace(api, stmt_, set_, std::move(plans), codePage_.charset);
  if (!reader_->ReadRow()) set_.SetEof();
  active_ = true;
}

void OdbcQuery::Next() {
  if (set_.Eof() || !reader_) return;
  if (!reader_->ReadRow()) set_.SetEof();
}

void OdbcQuery::Close() {
  if (!active_) return;
  const std::shared_ptr<OdbcLink> link = link_.lock();
  active_ = false;
  reader_.reset();
  set_.Clear();
  if (stmt_ != SQL_NULL_HSTMT && link) {
    const OdbcApi& api = link->env->Api();
    ODBCCheckResult(api, api.FreeStmt(stmt_, SQL_CLOSE), SQL_HANDLE_STMT, stmt_,
                    "Could not close ODBC statement cursor.");
  }
}

void OdbcQuery::Release() {
  reader_.reset();
  set_.Clear();
  active_ = false;
  const std::shared_ptr<OdbcLink> link = link_.lock();
  if (stmt_ == SQL_NULL_HSTMT || !link) {
    stmt_ = SQL_NULL_HSTMT;
    return;
  }
  FreeOdbcHandle(link->env->Api(), SQL_HANDLE_STMT, stmt_, FreeFailure::kReport);
  stmt_ = SQL_NULL_HSTMT;
}

}  // namespace tablorn
