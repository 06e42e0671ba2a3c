// Freeing ODBC handles.
#include "odbc/odbc_handle.h"

#include <string_view>

#include "odbc/odbc_api.h"
#include "odbc/odbc_error.h"

namespace tablorn {
namespace {

std::string_view FreeFailureMessage(SQLSMALLINT type) {
  switch (type) {
    case SQL_HANDLE_ENV: return "Could not free ODBC Environment handle.";
    case SQL_HANDLE_DBC: return "Could not free ODBC Connection handle.";
    default: return "Could not free ODBC Statement handle.";
  }
}

}  // namespace

void FreeOdbcHandle(const OdbcApi& api, SQLSMALLINT type, SQLHANDLE handle, FreeFailure failure) {
  const SQLRETURN rc = api.FreeHandle(type, handle);
  if (rc == SQL_ERROR && failure == FreeFailure::kReport) {
    ODBCCheckResult(api, rc, type, handle, FreeFailureMessage(type));
  }
}

}  // namespace tablorn
