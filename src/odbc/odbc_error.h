// A failed ODBC call as an error with its SQLSTATE, and the diagnostics that describe it.
#pragma once

#include <sql.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "odbc/format_message.h"
#include "ulib/error.h"

namespace tablorn {

struct OdbcApi;

// A failed ODBC call: the message the user sees plus the SQLSTATE and native
// error of the first diagnostic record (empty and 0 when there was none).
class OdbcError : public Error {
 public:
  OdbcError(const std::string& message, std::string sqlState, int32_t nativeError)
      : Error(message), sqlState_(std::move(sqlState)), nativeError_(nativeError) {}
  const std::string& SqlState() const { return sqlState_; }
  int32_t NativeError() const { return nativeError_; }

 private:
  std::string sqlState_;
  int32_t nativeError_;
};

// "SQL_SUCCESS", "SQL_ERROR", ...; the empty text for any other code.
std::string_view ReturnCodeName(SQLRETURN code);

inline bool Succeeded(SQLRETURN code) { return code == SQL_SUCCESS || code == SQL_SUCCESS_WITH_INFO; }

// The error for a failed call: `message` followed by the return code and
// every diagnostic record of the handle. The one place that reads
// diagnostic records; a null handle stands for a failure whose records are
// gone, and gives the message and the return code alone.
OdbcError MakeOdbcError(const OdbcApi& api, SQLRETURN code, SQLSMALLINT handleType, SQLHANDLE handle,
                        std::string message);

// True when the handle holds at least one diagnostic record.
bool HasDiagnostics(const OdbcApi& api, SQLSMALLINT handleType, SQLHANDLE handle);

// Returns on SQL_SUCCESS and SQL_SUCCESS_WITH_INFO and throws OdbcError
// otherwise. The format is filled only when the call failed.
inline void ODBCCheckResult(const OdbcApi& api, SQLRETURN code, SQLSMALLINT handleType, SQLHANDLE handle,
                            std::string_view format, std::initializer_list<MessageArg> args = {}) {
  if (Succeeded(code)) return;
  throw MakeOdbcError(api, code, handleType, handle, FormatMessage(format, args));
}

}  // namespace tablorn
