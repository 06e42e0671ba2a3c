// odbcfetch CONNECTION-STRING STATEMENT
//
// Runs one statement and reads every value of its result set with exactly
// the SQLGetData calls that tablorn's record source makes for each column
// kind (C type, buffer sizes, reading on until a value is complete, the
// SQL_C_SSHORT retry), and nothing else: no text, no output. Prints the row
// and field counts on standard error. It is the floor for the benchmarks.

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// First request for the long types, whose declared size is not used to plan the buffer. It is also
// the starting size of the shared buffer and the smallest step once a driver reports no total
// length.
constexpr size_t kLongChunk = 1024;
// Ceiling of 16 MiB for one SQLGetData request; a longer value takes several passes of the read
// loop.
constexpr size_t kMaxChunk = size_t{16} << 20;

// kChunks loops until the value is complete, kFixed makes one call, and kSmallint is kFixed with a
// second attempt as unsigned.
enum class Read { kChunks, kFixed, kSmallint };

struct Column {
  Read read = Read::kFixed;
  SQLSMALLINT cType = 0;
  size_t room = 0;        // first buffer length
  size_t terminator = 0;  // bytes of the terminator of character chunks
};

// Reports only the first diagnostic record, so the handle must be the one ODBC posted the error on
// and type must be its kind. Exits with 2, while a usage error returns 1.
[[noreturn]] void Die(const char* what, SQLSMALLINT type, SQLHANDLE handle) {
  SQLCHAR state[6] = {};
  SQLCHAR text[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  std::fprintf(stderr, "odbcfetch: %s failed", what);
  if (handle != SQL_NULL_HANDLE &&
      SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length))) {
    std::fprintf(stderr, ": %s %d %s", reinterpret_cast<char*>(state), static_cast<int>(native),
                 reinterpret_cast<char*>(text));
  }
  std::fprintf(stderr, "\n");
  std::exit(2);
}

// Warnings (SQL_SUCCESS_WITH_INFO) pass, but SQL_NO_DATA counts as failure, so callers that expect
// it must test for it first.
void Check(SQLRETURN rc, const char* what, SQLSMALLINT type, SQLHANDLE handle) {
  if (!SQL_SUCCEEDED(rc)) Die(what, type, handle);
}

// How the record source reads a column of this SQL type.
Column Plan(SQLHSTMT stmt, SQLUSMALLINT col, SQLSMALLINT sqlType, SQLULEN size) {
  // Only the low 16 bits of the declared size count. A SQL_VARCHAR of 255 gets 256 bytes; one of
  // 65536 gives 0 + 1, which the read loop raises to 2, so the first call brings one character and
  // later calls the rest.
  const size_t low16 = size & 0xFFFF;
  switch (sqlType) {
    case SQL_CHAR:
    case SQL_VARCHAR: return {Read::kChunks, SQL_C_CHAR, std::min<size_t>(low16, 32767) + 1, 1};
    case SQL_GUID: return {Read::kChunks, SQL_C_CHAR, 38 + 1, 1};
    case SQL_LONGVARCHAR: return {Read::kChunks, SQL_C_CHAR, kLongChunk, 1};
    case SQL_WCHAR:
    // The mask applies after doubling to bytes: 255 characters give 510 + 2 = 512, while 32768
    // wrap to 0 + 2.
    case SQL_WVARCHAR: return {Read::kChunks, SQL_C_WCHAR, ((size * 2) & 0xFFFF) + 2, 2};
    case SQL_WLONGVARCHAR: return {Read::kChunks, SQL_C_WCHAR, kLongChunk, 2};
    case SQL_NUMERIC:
    case SQL_DECIMAL: return {Read::kChunks, SQL_C_CHAR, 64, 1};
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE: return {Read::kFixed, SQL_C_DOUBLE, 8, 0};
    case SQL_INTEGER: return {Read::kFixed, SQL_C_SLONG, 4, 0};
    case SQL_SMALLINT:
    case SQL_TINYINT: {
      // If the driver cannot answer, the column is taken as signed, which still leaves the
      // unsigned retry open.
      SQLLEN isUnsigned = SQL_FALSE;
      if (SQL_SUCCEEDED(SQLColAttribute(stmt, col, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned)) &&
          isUnsigned == SQL_TRUE) {
        return {Read::kFixed, SQL_C_USHORT, 2, 0};
      }
      return {Read::kSmallint, SQL_C_SSHORT, 2, 0};
    }
    case SQL_BIGINT: return {Read::kFixed, SQL_C_SBIGINT, 8, 0};
    case SQL_BIT: return {Read::kFixed, SQL_C_BIT, 2, 0};
    case SQL_TYPE_DATE: return {Read::kFixed, SQL_C_TYPE_DATE, 6, 0};
    case SQL_TYPE_TIME: return {Read::kFixed, SQL_C_TYPE_TIME, 6, 0};
    case SQL_TYPE_TIMESTAMP: return {Read::kFixed, SQL_C_TYPE_TIMESTAMP, 16, 0};
    case SQL_BINARY:
    case SQL_VARBINARY: return {Read::kChunks, SQL_C_BINARY, low16, 0};
    case SQL_LONGVARBINARY: return {Read::kChunks, SQL_C_BINARY, kLongChunk, 0};
    default: std::fprintf(stderr, "odbcfetch: column %d has the unsupported SQL type %d\n", col, sqlType); std::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: odbcfetch CONNECTION-STRING STATEMENT\n");
    return 1;
  }
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  Check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env), "SQLAllocHandle(ENV)", SQL_HANDLE_ENV, env);
  Check(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), "SQLSetEnvAttr",
        SQL_HANDLE_ENV, env);
  // A failed allocation posts its error on the parent handle, hence env here and dbc for the
  // statement. The ODBC version must already be set, or the driver manager refuses the connection
  // handle.
  Check(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc), "SQLAllocHandle(DBC)", SQL_HANDLE_ENV, env);
  std::string connection = argv[1];
  SQLCHAR out[1024];
  SQLSMALLINT outLength = 0;
  Check(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(connection.data()),
                         static_cast<SQLSMALLINT>(connection.size()), out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT),
        "SQLDriverConnect", SQL_HANDLE_DBC, dbc);
  Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), "SQLAllocHandle(STMT)", SQL_HANDLE_DBC, dbc);
  std::string sql = argv[2];
  Check(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(sql.data()), static_cast<SQLINTEGER>(sql.size())), "SQLPrepare",
        SQL_HANDLE_STMT, stmt);
  const SQLRETURN executed = SQLExecute(stmt);
  // ODBC 3 returns SQL_NO_DATA for a searched update or delete that touched no rows, which is not
  // an execution error.
  if (executed != SQL_NO_DATA) Check(executed, "SQLExecute", SQL_HANDLE_STMT, stmt);
  SQLSMALLINT count = 0;
  Check(SQLNumResultCols(stmt, &count), "SQLNumResultCols", SQL_HANDLE_STMT, stmt);

  std::vector<Column> columns;
  // ODBC numbers columns from 1, so column col is planned in columns[col - 1]. Planning once keeps
  // descriptor calls out of the row loop.
  for (SQLUSMALLINT col = 1; col <= count; ++col) {
    SQLCHAR name[41] = {};
    SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    Check(SQLDescribeCol(stmt, col, name, sizeof name, &nameLength, &sqlType, &size, &digits, &nullable),
          "SQLDescribeCol", SQL_HANDLE_STMT, stmt);
    columns.push_back(Plan(stmt, col, sqlType, size));
  }

  // Shared by all chunked columns and rows; it grows when a request needs more and never shrinks.
  std::vector<char> chunk(kLongChunk + 8);
  alignas(16) unsigned char fixed[64];
  long long rows = 0;
  long long bytes = 0;
  for (;;) {
    const SQLRETURN fetched = SQLFetch(stmt);
    if (fetched == SQL_NO_DATA) break;
    Check(fetched, "SQLFetch", SQL_HANDLE_STMT, stmt);
    ++rows;
    for (SQLUSMALLINT col = 1; col <= count; ++col) {
      const Column& c = columns[col - 1];
      SQLLEN indicator = 0;
      if (c.read == Read::kFixed || c.read == Read::kSmallint) {
        SQLRETURN rc = SQLGetData(stmt, col, c.cType, fixed, static_cast<SQLLEN>(c.room), &indicator);
        // Drivers that refuse negative values as SQL_C_SSHORT are asked again.
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA && c.read == Read::kSmallint) {
          // The retry replaces rc, so the check below judges the second attempt alone.
          rc = SQLGetData(stmt, col, SQL_C_USHORT, fixed, 2, &indicator);
        }
        if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) Die("SQLGetData", SQL_HANDLE_STMT, stmt);
        bytes += fixed[0];
        continue;
      }
      // Character and binary values: read on until complete.
      const size_t unit = c.cType == SQL_C_WCHAR ? 2 : 1;
      // Keeps a request between one unit plus terminator, so that each call can deliver data, and
      // kMaxChunk. Wide requests are rounded up to even bytes: 5 becomes 6. The ceiling is even,
      // so rounding cannot exceed it.
      auto fit = [&](size_t room) {
        room = std::clamp(room, c.terminator + unit, kMaxChunk);
        return room + (room % unit);
      };
      size_t room = fit(c.room);
      for (;;) {
        if (chunk.size() < room + 8) chunk.resize(room + 8);
        const SQLRETURN rc = SQLGetData(stmt, col, c.cType, chunk.data(), static_cast<SQLLEN>(room), &indicator);
        // On a repeated call this means that the previous one had already delivered the end of the
        // value.
        if (rc == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(rc)) Die("SQLGetData", SQL_HANDLE_STMT, stmt);
        if (indicator == SQL_NULL_DATA) break;
        const size_t capacity = room - c.terminator;
        // The indicator holds the bytes that were left before this call, not those delivered, so
        // it is capped at what fits beside the terminator.
        const size_t got = indicator == SQL_NO_TOTAL ? capacity
                           : indicator < 0           ? 0
                                                     : std::min(static_cast<size_t>(indicator), capacity);
        bytes += static_cast<long long>(got);
        // The return code alone could be an unrelated warning, and a binary value of exactly room
        // bytes is complete despite its indicator, so both are tested.
        const bool more =
            rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(room));
        if (!more) break;
        // With a known length, the next request fits the remainder: 5000 characters read with room
        // 1024 deliver 1023, then ask for 3977 + 1. Without one, the request doubles, and a
        // 64-byte start jumps to 1024.
        room = fit(indicator == SQL_NO_TOTAL ? std::max(room * 2, kLongChunk)
                                             : static_cast<size_t>(indicator) - got + c.terminator);
      }
    }
  }
  // Fields are computed as rows times columns, so nulls are included.
  std::fprintf(stderr, "odbcfetch: %lld rows, %lld fields, %lld value bytes\n", rows, rows * count, bytes);
  SQLFreeStmt(stmt, SQL_CLOSE);
  // Children go before parents: ODBC will not free a connection handle while connected, nor an
  // environment that still has connections.
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return 0;
}
