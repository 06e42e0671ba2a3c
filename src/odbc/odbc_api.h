// The driver-manager calls, resolved at run time, and the ODBC environment.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <initializer_list>

namespace tablorn {

// The sixteen driver-manager calls the record source makes, resolved at run
// time so that the program starts without unixODBC installed.
struct OdbcApi {
  // clang-format off
  SQLRETURN (*AllocHandle)(SQLSMALLINT, SQLHANDLE, SQLHANDLE*) = nullptr;
  SQLRETURN (*SetEnvAttr)(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
  SQLRETURN (*DriverConnect)(SQLHDBC, SQLHWND, SQLCHAR*, SQLSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*,
                             SQLUSMALLINT) = nullptr;
  SQLRETURN (*SetConnectAttr)(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER) = nullptr;
  SQLRETURN (*Prepare)(SQLHSTMT, SQLCHAR*, SQLINTEGER) = nullptr;
  SQLRETURN (*Execute)(SQLHSTMT) = nullptr;
  SQLRETURN (*NumResultCols)(SQLHSTMT, SQLSMALLINT*) = nullptr;
  SQLRETURN (*DescribeCol)(SQLHSTMT, SQLUSMALLINT, SQLCHAR*, SQLSMALLINT, SQLSMALLINT*, SQLSMALLINT*, SQLULEN*,
                           SQLSMALLINT*, SQLSMALLINT*) = nullptr;
  SQLRETURN (*ColAttribute)(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*,
                            SQLLEN*) = nullptr;
  SQLRETURN (*Fetch)(SQLHSTMT) = nullptr;
  SQLRETURN (*GetData)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*) = nullptr;
  SQLRETURN (*FreeStmt)(SQLHSTMT, SQLUSMALLINT) = nullptr;
  SQLRETURN (*EndTran)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT) = nullptr;
  SQLRETURN (*Disconnect)(SQLHDBC) = nullptr;
  SQLRETURN (*FreeHandle)(SQLSMALLINT, SQLHANDLE) = nullptr;
  SQLRETURN (*GetDiagRec)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*, SQLCHAR*, SQLSMALLINT,
                          SQLSMALLINT*) = nullptr;
  // clang-format on
};

// The message when no driver manager library can be loaded.
inline constexpr const char* kOdbcLoadFailure = "Can not load ODBC client. Is it installed? (odbc32.dll)";

// The driver-manager library and one ODBC 3 environment. The process-wide
// instance is made by the first connection of a run and lives until the
// process ends; each connection holds a use of it.
class OdbcEnvironment {
 public:
  // Loads the first library of `libraries` that opens and sets up the
  // environment; throws tablorn::Error on failure.
  explicit OdbcEnvironment(std::initializer_list<const char*> libraries);
  ~OdbcEnvironment();
  OdbcEnvironment(const OdbcEnvironment&) = delete;
  OdbcEnvironment& operator=(const OdbcEnvironment&) = delete;

  const OdbcApi& Api() const { return api_; }
  SQLHENV Handle() const { return env_; }

  void AddUse() { ++uses_; }
  void DropUse();
  int Uses() const { return uses_; }

 private:
  void Unload();

  void* library_ = nullptr;
  int uses_ = 0;
  OdbcApi api_;
  SQLHENV env_ = SQL_NULL_HENV;
};

// The shared environment, created on first use (libodbc.so.2, then
// libodbc.so) and released at process end.
OdbcEnvironment& SharedOdbcEnvironment();

}  // namespace tablorn
