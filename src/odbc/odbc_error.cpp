// Building the error of a failed ODBC call from its diagnostic records.
#include "odbc/odbc_error.h"

#include <vector>

#include "odbc/odbc_api.h"

namespace tablorn {
namespace {

// Text up to the first NUL within `size` bytes.
std::string CText(const SQLCHAR* data, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  return std::string(all.substr(0, all.find('\0')));
}

}  // namespace

std::string_view ReturnCodeName(SQLRETURN code) {
  switch (code) {
    case SQL_SUCCESS: return "SQL_SUCCESS";
    case SQL_SUCCESS_WITH_INFO: return "SQL_SUCCESS_WITH_INFO";
    case SQL_STILL_EXECUTING: return "SQL_STILL_EXECUTING";
    case SQL_NEED_DATA: return "SQL_NEED_DATA";
    case SQL_NO_DATA: return "SQL_NO_DATA";
    case SQL_ERROR: return "SQL_ERROR";
    case SQL_INVALID_HANDLE: return "SQL_INVALID_HANDLE";
    default: return "";
  }
}

OdbcError MakeOdbcError(const OdbcApi& api, SQLRETURN code, SQLSMALLINT handleType, SQLHANDLE handle,
                        std::string message) {
  message += " ODBC error details: LastReturnCode: ";
  message += ReturnCodeName(code);
  message += ';';

  std::string firstState;
  int32_t firstNative = 0;
  std::vector<SQLCHAR> text;
  for (SQLSMALLINT record = 1; handle != SQL_NULL_HANDLE; ++record) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLCHAR probe[1] = {0};
    SQLRETURN rc = api.GetDiagRec(handleType, handle, record, state, &native, probe, 0, &length);
    if (rc == SQL_NO_DATA) break;
    std::string_view problem;
    if (rc == SQL_INVALID_HANDLE) {
      problem = "Invalid handle passed to SQLGetDiagRec/Field";
    } else if (rc == SQL_ERROR) {
      problem = "An invalid parameter was passed to SQLGetDiagRec/Field";
    }
    std::string messageText;
    if (problem.empty() && length > 0) {
      text.assign(static_cast<size_t>(length) + 1, 0);
      rc = api.GetDiagRec(handleType, handle, record, state, &native, text.data(), static_cast<SQLSMALLINT>(length + 1),
                          &length);
      if (rc == SQL_INVALID_HANDLE) {
        problem = "Invalid handle passed to SQLGetDiagRec/Field";
      } else if (rc == SQL_ERROR) {
        problem = "An invalid parameter was passed to SQLGetDiagRec/Field";
      } else if (rc == SQL_NO_DATA) {
        problem = "A too large RecNumber was passed to SQLGetDiagRec/Field";
      } else {
        messageText = CText(text.data(), text.size());
      }
    }
    if (!problem.empty()) {
      message += "Could not get error message: ";
      message += problem;
      break;
    }
    const std::string sqlState = CText(state, 5);
    if (record == 1) {
      firstState = sqlState;
      firstNative = native;
    }
    message += " Record ";
    message += std::to_string(record);
    message += ": SqlState: ";
    message += sqlState;
    message += "; NativeError: ";
    message += std::to_string(static_cast<int32_t>(native));
    message += "; Message: ";
    message += messageText;
    message += ';';
  }
  return OdbcError(message, firstState, firstNative);
}

bool HasDiagnostics(const OdbcApi& api, SQLSMALLINT handleType, SQLHANDLE handle) {
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  SQLCHAR probe[1] = {0};
  return api.GetDiagRec(handleType, handle, 1, state, &native, probe, 0, &length) != SQL_NO_DATA;
}

}  // namespace tablorn
