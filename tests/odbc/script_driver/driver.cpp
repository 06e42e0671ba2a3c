// An ODBC driver for tests: it plays the script named by the connection
// string's DBQ attribute (see script.h) through the entry points the
// driver manager calls for the record source.

#include <sql.h>
#include <sqlext.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "script.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// SQLGetDiagRec and SQLGetDiagField cast an opaque handle straight to this struct without looking
// at its type, so Env, Dbc and Stmt must each keep it as their first and sole base.
struct Handle {
  SQLSMALLINT type;
  std::vector<script::Diag> diags;
  SQLRETURN lastReturn = SQL_SUCCESS;
};

struct Env : Handle {
  Env() : Handle{SQL_HANDLE_ENV, {}} {}
};

// The script is null until SQLDriverConnect loads it, and null again after an injected connect
// failure. Statement calls dereference it unchecked, so a statement must be allocated on a
// connected Dbc.
struct Dbc : Handle {
  Dbc() : Handle{SQL_HANDLE_DBC, {}} {}
  std::unique_ptr<script::Script> script;
  std::string path;
  std::string connection;  // the connection string received
  // Owned here and null unless the script asks for a trace. SQLFreeHandle closes it, not
  // SQLDisconnect, so the disconnect itself still reaches the file.
  FILE* trace = nullptr;
  SQLULEN autocommit = SQL_AUTOCOMMIT_ON;
};

struct Stmt : Handle {
  explicit Stmt(Dbc* owner) : Handle{SQL_HANDLE_STMT, {}}, dbc(owner) {}
  // Borrowed, not owned: SQLFreeHandle on the statement still traces through it, so the connection
  // must outlive its statements.
  Dbc* dbc;
  std::string sql;
  bool executed = false;
  int64_t row = 0;  // 1-based row of the cursor, 0 before the first fetch
  // Rebuilt in place by SQLFetch for rows past the scripted ones, so a reference from CurrentValue
  // holds no longer than until the next fetch.
  std::vector<script::Value> generatedRow;
  // Counted in the delivered form: for text converted to UTF-16 these are UTF-16 bytes, not bytes
  // of the script's UTF-8.
  std::vector<size_t> offsets;  // bytes delivered of each column's value
  std::vector<bool> finished;   // value delivered completely
  std::string wide;             // UTF-16 form of the value being read
  int wideColumn = 0;           // ... and its column
};

// Line breaks are written as visible escapes so that one call stays one line, even for SQL text of
// several lines. The flush after each line lets a test read the trace while the connection is
// still open, and keeps it if the process dies.
void Trace(Dbc* dbc, const std::string& line) {
  if (dbc == nullptr || dbc->trace == nullptr) return;
  std::string safe;
  for (char c : line) {
    if (c == '\r') {
      safe += "\\r";
    } else if (c == '\n') {
      safe += "\\n";
    } else {
      safe += c;
    }
  }
  std::fprintf(dbc->trace, "%s\n", safe.c_str());
  std::fflush(dbc->trace);
}

// A scripted failure for this call, if one matches; records its diagnostics.
bool Injected(Handle* handle, Dbc* dbc, const char* call, int col, int64_t row, int attr, int ctype, SQLRETURN& rc) {
  // With no script loaded there is nothing to match, as in calls made before SQLDriverConnect has
  // succeeded.
  if (dbc == nullptr || !dbc->script) return false;
  // Entries are tried in script order and the first one that matches and is due wins. Their skip
  // and count fields are used up as calls arrive, so they belong to the connection and are shared
  // by its statements.
  for (script::Failure& f : dbc->script->failures) {
    if (f.call != call || f.count == 0) continue;
    // A negative col, row or attr in the entry matches anything, but for ctype just -1 does,
    // because ODBC C type codes can themselves be negative (SQL_C_WCHAR is -8). Callers pass -1
    // for what a call doesn't have, so an entry with col=2 can't match SQLExecute.
    if ((f.col >= 0 && f.col != col) || (f.row >= 0 && f.row != row) || (f.attr >= 0 && f.attr != attr) ||
        (f.ctype != -1 && f.ctype != ctype)) {
      continue;
    }
    // Only calls that pass the filters use up a skip, and a skipped call may still be caught by a
    // later entry. With skip=2 and count=1 the third matching call fails and the fourth goes
    // through.
    if (f.skip > 0) {
      --f.skip;
      continue;
    }
    // A negative count is never lowered, so such an entry keeps failing without limit.
    if (f.count > 0) --f.count;
    // A copy, so the placeholder is filled in for this handle alone and the entry can fire again
    // with its original text.
    handle->diags = f.diags;
    // Some drivers quote the connection string in their messages.
    for (script::Diag& diag : handle->diags) {
      for (size_t at; (at = diag.text.find("{connection}")) != std::string::npos;) {
        diag.text.replace(at, 12, dbc->connection);
      }
    }
    rc = static_cast<SQLRETURN>(f.rc);
    Trace(dbc, std::string("  -> injected rc=") + std::to_string(f.rc));
    return true;
  }
  return false;
}

// The length counts the terminator: "hello" into 4 bytes gives "hel", a zero byte and truncated
// set. With no buffer nothing is written and truncated says whether there was text to lose.
// Callers report the full text size themselves, so that the application can retry with a larger
// buffer.
void CopyText(const std::string& text, SQLCHAR* buffer, SQLLEN length, bool& truncated) {
  truncated = false;
  if (buffer == nullptr || length <= 0) {
    truncated = !text.empty();
    return;
  }
  const size_t room = static_cast<size_t>(length) - 1;
  const size_t n = std::min(room, text.size());
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  truncated = n < text.size();
}

// Returns the UTF-16 code units as bytes, low byte first, with no byte order mark or terminator.
// The input is expected to be well-formed UTF-8; a sequence cut off at the end of the string is
// decoded from the bytes there are, without reading past it.
std::string Utf16(const std::string& utf8) {
  std::string out;
  auto put = [&](uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>((unit >> 8) & 0xFF);
  };
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    uint32_t cp;
    size_t n;
    if (b < 0x80) {
      cp = b;
      n = 1;
    } else if ((b >> 5) == 6) {
      cp = b & 0x1F;
      n = 2;
    } else if ((b >> 4) == 14) {
      cp = b & 0x0F;
      n = 3;
    } else {
      cp = b & 0x07;
      n = 4;
    }
    // Each continuation byte adds its low six bits: E2 82 AC starts as 2, becomes 0x82 and then
    // 0x20AC.
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += n;
    // Code points past 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
    // upper ten bits give D83D and lower ten bits DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

// The bare -152 is the code the script loader gives to the type name XML, so XML columns are
// converted like the wide character types.
bool IsWide(int sqlType) {
  return sqlType == SQL_WCHAR || sqlType == SQL_WVARCHAR || sqlType == SQL_WLONGVARCHAR || sqlType == -152;
}

// Parsing ignores the locale and stops at the first character that doesn't fit, so "12.7" gives
// 12. Text with no leading number, or a number outside 64 bits, leaves the 0.
int64_t ToInt(const std::string& text) {
  int64_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

double ToDouble(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// "y-m-d", "h:m:s" or "y-m-d h:m:s.fffffffff" into up to seven numbers
// (the missing ones 0), unchecked; a "-" at the start or after a blank makes
// the number negative.
struct Parts {
  int64_t n[7] = {};
};

// Any character that isn't a digit is a separator, so one scan serves dates, times and timestamps.
// The result is filled from the front: "10:20:30" puts the hour in n[0], while in a timestamp the
// hour lands in n[3].
Parts Numbers(const std::string& text) {
  Parts out;
  size_t count = 0;
  size_t i = 0;
  while (i < text.size() && count < 7) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    int64_t v = 0;
    std::from_chars(text.data() + i, text.data() + j, v);
    // Digits after a point are scaled to nine places: ".5" becomes 500000000 and ".123" becomes
    // 123000000.
    if (i > 0 && text[i - 1] == '.') {  // a fraction: nanoseconds
      for (size_t digits = j - i; digits < 9; ++digits) v *= 10;
    }
    // A "-" after a digit is a date separator. In "-5-01-02" the year is therefore -5 while the
    // month stays 1.
    const bool negative = i > 0 && text[i - 1] == '-' && (i == 1 || text[i - 2] == ' ');
    out.n[count++] = negative ? -v : v;
    i = j;
  }
  return out;
}

// Needs a fetched row (row at least 1) and a 1-based column. Callers check the column against the
// script's columns, not against the row, so each scripted row and the pattern must hold a value
// for every column.
const script::Value& CurrentValue(Stmt* stmt, int col) {
  const script::Script& s = *stmt->dbc->script;
  if (!s.rows.empty() && stmt->row <= static_cast<int64_t>(s.rows.size())) {
    return s.rows[static_cast<size_t>(stmt->row - 1)][static_cast<size_t>(col - 1)];
  }
  return stmt->generatedRow[static_cast<size_t>(col - 1)];
}

// Scripted rows come first and generated ones follow: with 2 rows and "generate 3" the cursor runs
// from 1 to 5, and rows 3 to 5 are generated.
int64_t RowCount(const script::Script& s) { return static_cast<int64_t>(s.rows.size()) + s.generated; }

}  // namespace

EXPORT SQLRETURN SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input, SQLHANDLE* output) {
  switch (type) {
    case SQL_HANDLE_ENV: *output = new Env(); return SQL_SUCCESS;
    case SQL_HANDLE_DBC: *output = new Dbc(); return SQL_SUCCESS;
    case SQL_HANDLE_STMT: {
      auto* dbc = static_cast<Dbc*>(input);
      dbc->diags.clear();
      Trace(dbc, "SQLAllocHandle STMT");
      SQLRETURN rc;
      // The failure is recorded on the connection because there is no statement yet to ask for
      // diagnostics. An injected success code still has to yield a handle, so it falls through to
      // the allocation.
      if (Injected(dbc, dbc, "SQLAllocHandle", -1, -1, -1, -1, rc) && rc != SQL_SUCCESS &&
          rc != SQL_SUCCESS_WITH_INFO) {
        return rc;
      }
      *output = new Stmt(dbc);
      return SQL_SUCCESS;
    }
    default: return SQL_ERROR;
  }
}

// Handle has no virtual destructor, so each case must cast to the concrete type before deleting;
// deleting through the base would be undefined.
EXPORT SQLRETURN SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
  switch (type) {
    case SQL_HANDLE_ENV: delete static_cast<Env*>(handle); return SQL_SUCCESS;
    case SQL_HANDLE_DBC: {
      auto* dbc = static_cast<Dbc*>(handle);
      if (dbc->trace != nullptr) std::fclose(dbc->trace);
      delete dbc;
      return SQL_SUCCESS;
    }
    case SQL_HANDLE_STMT: {
      auto* stmt = static_cast<Stmt*>(handle);
      Trace(stmt->dbc, "SQLFreeHandle STMT");
      SQLRETURN rc;
      // Returns before the delete, so the statement stays allocated and its diagnostics can still
      // be read.
      if (Injected(stmt, stmt->dbc, "SQLFreeHandle", -1, -1, -1, -1, rc)) return rc;
      delete stmt;
      return SQL_SUCCESS;
    }
    default: return SQL_ERROR;
  }
}

EXPORT SQLRETURN SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

// SQLSetEnvAttr stores nothing, so the version reported is ODBC 3 whatever was set. Other
// attributes succeed with the value left untouched.
EXPORT SQLRETURN SQLGetEnvAttr(SQLHENV, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
  if (attribute == SQL_ATTR_ODBC_VERSION && value != nullptr) *static_cast<SQLINTEGER*>(value) = SQL_OV_ODBC3;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLDriverConnect(SQLHDBC handle, SQLHWND, SQLCHAR* in, SQLSMALLINT inLength, SQLCHAR* out,
                                  SQLSMALLINT outMax, SQLSMALLINT* outLength, SQLUSMALLINT) {
  auto* dbc = static_cast<Dbc*>(handle);
  dbc->diags.clear();
  const std::string text = inLength == SQL_NTS
                               ? std::string(reinterpret_cast<char*>(in))
                               : std::string(reinterpret_cast<char*>(in), static_cast<size_t>(inLength));
  // Attributes separated by ";", values optionally in braces with "}}" for "}".
  std::string dbq;
  // Keys are compared exactly, including case, and a repeated DBQ overrides the earlier one.
  // "DBQ={/tmp/a}}b;c};X=1" yields the path "/tmp/a}b;c": the doubled brace stands for one, the
  // ";" inside the braces doesn't end the value, and text after the closing brace is dropped up to
  // the next ";".
  for (size_t i = 0; i < text.size();) {
    const size_t eq = text.find('=', i);
    if (eq == std::string::npos) break;
    const std::string key = text.substr(i, eq - i);
    std::string value;
    size_t j = eq + 1;
    if (j < text.size() && text[j] == '{') {
      ++j;
      while (j < text.size()) {
        if (text[j] == '}') {
          if (j + 1 < text.size() && text[j + 1] == '}') {
            value += '}';
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        value += text[j++];
      }
      while (j < text.size() && text[j] != ';') ++j;
    } else {
      while (j < text.size() && text[j] != ';') value += text[j++];
    }
    if (key == "DBQ") dbq = value;
    i = j + 1;
  }
  // Load reports an unreadable file or a bad line by throwing. The exception must not leave
  // through the C interface, so its message becomes a diagnostic on the connection.
  try {
    dbc->script = std::make_unique<script::Script>(script::Load(dbq));
  } catch (const std::exception& e) {
    dbc->diags.push_back(script::Diag{"HY000", 7, std::string("[Script] ") + e.what()});
    return SQL_ERROR;
  }
  // Both are set before Injected runs, which puts the connection string into messages; SQLFetch
  // later uses the path to append to the script file.
  dbc->path = dbq;
  dbc->connection = text;
  if (dbc->script->trace) dbc->trace = std::fopen((dbq + ".trace").c_str(), "w");
  Trace(dbc, "SQLDriverConnect " + text);
  SQLRETURN rc;
  if (Injected(dbc, dbc, "SQLDriverConnect", -1, -1, -1, -1, rc)) {
    // An injected error returns the handle to its unconnected state. The diagnostics were copied
    // onto the handle, so they survive the release of the script.
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
      if (dbc->trace != nullptr) std::fclose(dbc->trace);
      dbc->trace = nullptr;
      dbc->script.reset();
      return rc;
    }
  }
  bool truncated;
  CopyText(text, out, outMax, truncated);
  if (outLength != nullptr) *outLength = static_cast<SQLSMALLINT>(text.size());
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLDisconnect(SQLHDBC handle) {
  auto* dbc = static_cast<Dbc*>(handle);
  dbc->diags.clear();
  Trace(dbc, "SQLDisconnect");
  SQLRETURN rc;
  if (Injected(dbc, dbc, "SQLDisconnect", -1, -1, -1, -1, rc)) return rc;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLSetConnectAttr(SQLHDBC handle, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER) {
  auto* dbc = static_cast<Dbc*>(handle);
  dbc->diags.clear();
  // Integer attributes travel inside the pointer argument itself, so the value is converted and
  // not dereferenced.
  Trace(dbc, "SQLSetConnectAttr attr=" + std::to_string(attribute) +
                 " value=" + std::to_string(reinterpret_cast<SQLULEN>(value)));
  SQLRETURN rc;
  // Checked before the value is stored, so an injected failure leaves the autocommit mode as it
  // was. Attributes other than autocommit are accepted and dropped.
  if (Injected(dbc, dbc, "SQLSetConnectAttr", -1, -1, attribute, -1, rc)) return rc;
  if (attribute == SQL_ATTR_AUTOCOMMIT) dbc->autocommit = reinterpret_cast<SQLULEN>(value);
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLGetConnectAttr(SQLHDBC handle, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
  auto* dbc = static_cast<Dbc*>(handle);
  if (attribute == SQL_ATTR_AUTOCOMMIT && value != nullptr) {
    *static_cast<SQLUINTEGER*>(value) = static_cast<SQLUINTEGER>(dbc->autocommit);
    return SQL_SUCCESS;
  }
  return SQL_ERROR;
}

EXPORT SQLRETURN SQLGetInfo(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT length, SQLSMALLINT* outLength) {
  switch (type) {
    case SQL_DRIVER_ODBC_VER: {
      bool truncated;
      CopyText("03.80", static_cast<SQLCHAR*>(value), length, truncated);
      if (outLength != nullptr) *outLength = 5;
      return SQL_SUCCESS;
    }
    // Cursors are announced as surviving a commit or rollback, which holds because SQLEndTran
    // touches no statement.
    case SQL_CURSOR_COMMIT_BEHAVIOR:
    case SQL_CURSOR_ROLLBACK_BEHAVIOR:
      if (value != nullptr) *static_cast<SQLUSMALLINT*>(value) = SQL_CB_PRESERVE;
      return SQL_SUCCESS;
    case SQL_TXN_CAPABLE:
      if (value != nullptr) *static_cast<SQLUSMALLINT*>(value) = SQL_TC_DML;
      return SQL_SUCCESS;
    // Any column in any order is possible because each statement keeps a separate read offset for
    // every column.
    case SQL_GETDATA_EXTENSIONS:
      if (value != nullptr) *static_cast<SQLUINTEGER*>(value) = SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER;
      return SQL_SUCCESS;
    default: return SQL_ERROR;
  }
}

EXPORT SQLRETURN SQLEndTran(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT completion) {
  // Just a connection handle can be cast to Dbc below; a request on the environment succeeds
  // without a trace line or a chance to inject a failure.
  if (type != SQL_HANDLE_DBC) return SQL_SUCCESS;
  auto* dbc = static_cast<Dbc*>(handle);
  dbc->diags.clear();
  Trace(dbc, std::string("SQLEndTran ") + (completion == SQL_ROLLBACK ? "ROLLBACK" : "COMMIT"));
  SQLRETURN rc;
  if (Injected(dbc, dbc, "SQLEndTran", -1, -1, -1, -1, rc)) return rc;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLPrepare(SQLHSTMT handle, SQLCHAR* text, SQLINTEGER length) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diags.clear();
  // The text is kept and traced but never interpreted: columns and rows come from the script,
  // whatever the statement says.
  stmt->sql = length == SQL_NTS ? std::string(reinterpret_cast<char*>(text))
                                : std::string(reinterpret_cast<char*>(text), static_cast<size_t>(length));
  Trace(stmt->dbc, "SQLPrepare " + stmt->sql);
  SQLRETURN rc;
  if (Injected(stmt, stmt->dbc, "SQLPrepare", -1, -1, -1, -1, rc)) return rc;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLExecute(SQLHSTMT handle) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diags.clear();
  Trace(stmt->dbc, "SQLExecute");
  // The cursor is rewound before the injection check, so even a failed execute puts it in front of
  // the first row.
  stmt->executed = true;
  stmt->row = 0;
  SQLRETURN rc;
  if (Injected(stmt, stmt->dbc, "SQLExecute", -1, -1, -1, -1, rc)) return rc;
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLNumResultCols(SQLHSTMT handle, SQLSMALLINT* count) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diags.clear();
  Trace(stmt->dbc, "SQLNumResultCols");
  SQLRETURN rc;
  if (Injected(stmt, stmt->dbc, "SQLNumResultCols", -1, -1, -1, -1, rc)) return rc;
  *count = static_cast<SQLSMALLINT>(stmt->dbc->script->columns.size());
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLDescribeCol(SQLHSTMT handle, SQLUSMALLINT col, SQLCHAR* name, SQLSMALLINT nameMax,
                                SQLSMALLINT* nameLength, SQLSMALLINT* dataType, SQLULEN* columnSize,
                                SQLSMALLINT* digits, SQLSMALLINT* nullable) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diags.clear();
  Trace(stmt->dbc, "SQLDescribeCol col=" + std::to_string(col) + " max=" + std::to_string(nameMax));
  SQLRETURN rc;
  // Runs before the range check, so a script can also fail a column number that doesn't exist.
  if (Injected(stmt, stmt->dbc, "SQLDescribeCol", col, -1, -1, -1, rc)) return rc;
  const auto& columns = stmt->dbc->script->columns;
  if (col < 1 || col > columns.size()) return SQL_ERROR;
  const script::Column& c = columns[col - 1];
  bool truncated;
  CopyText(c.name, name, nameMax, truncated);
  // Gives the full length even when the name was cut. A 10-byte name with nameMax 5 delivers 4
  // bytes, reports 10 and returns SQL_SUCCESS_WITH_INFO.
  if (nameLength != nullptr) *nameLength = static_cast<SQLSMALLINT>(c.name.size());
  if (dataType != nullptr) *dataType = static_cast<SQLSMALLINT>(c.sqlType);
  if (columnSize != nullptr) *columnSize = c.size;
  if (digits != nullptr) *digits = static_cast<SQLSMALLINT>(c.digits);
  if (nullable != nullptr) *nullable = SQL_NULLABLE;
  return truncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

EXPORT SQLRETURN SQLColAttribute(SQLHSTMT handle, SQLUSMALLINT col, SQLUSMALLINT field, SQLPOINTER text,
                                 SQLSMALLINT textMax, SQLSMALLINT* textLength, SQLLEN* number) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diags.clear();
  Trace(stmt->dbc, "SQLColAttribute col=" + std::to_string(col) + " attr=" + std::to_string(field) +
                       " max=" + std::to_string(textMax));
  SQLRETURN rc;
  if (Injected(stmt, stmt->dbc, "SQLColAttribute", col, -1, field, -1, rc)) return rc;
  const auto& columns = stmt->dbc->script->columns;
  if (col < 1 || col > columns.size()) return SQL_ERROR;
  const script::Column& c = columns[col - 1];
  // The two lambdas answer numeric and text attributes. A name listed in the column's own fail=
  // key makes the query return SQL_ERROR without a diagnostic, unlike a "fail" directive, which
  // can supply some.
  auto flag = [&](const char* name, bool value) -> SQLRETURN {
    if (c.Fails(name)) return SQL_ERROR;
    if (number != nullptr) *number = value ? SQL_TRUE : SQL_FALSE;
    return SQL_SUCCESS;
  };
  auto textValue = [&](const char* name, const std::string& value) -> SQLRETURN {
    if (c.Fails(name)) return SQL_ERROR;
    bool truncated;
    CopyText(value, static_cast<SQLCHAR*>(text), textMax, truncated);
    // With the "nolen" quirk the length of the name is left unwritten, so the caller sees whatever
    // it had stored there before.
    if (textLength != nullptr && !(field == SQL_DESC_NAME && c.Has("nolen"))) {
      *textLength = static_cast<SQLSMALLINT>(value.size());
    }
    return truncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
  };
  switch (field) {
    case SQL_DESC_NAME: return textValue("name", c.name);
    case SQL_DESC_TYPE_NAME: return textValue("typename", c.typeName);
    case SQL_DESC_AUTO_UNIQUE_VALUE: return flag("autounique", c.autoUnique);
    case SQL_DESC_FIXED_PREC_SCALE: return flag("money", c.money);
    case SQL_DESC_UNSIGNED: return flag("unsigned", c.isUnsigned);
    case SQL_DESC_UPDATABLE:
      if (c.Fails("updatable")) return SQL_ERROR;
      if (number != nullptr) *number = c.updatable ? SQL_ATTR_WRITE : SQL_ATTR_READONLY;
      return SQL_SUCCESS;
    // Answers with the script's vtype= value. This field has no name for the column's fail= list,
    // so it takes a "fail" directive to make it fail.
    case 1215:
      if (number != nullptr) *number = c.variantType;
      return SQL_SUCCESS;
    default: return SQL_ERROR;
  }
}

EXPORT SQLRETURN SQLFetch(SQLHSTMT handle) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diags.clear();
  const script::Script& s = *stmt->dbc->script;
  Trace(stmt->dbc, "SQLFetch");
  SQLRETURN rc;
  // The row passed is the one about to be read, so "row=1" hits the first fetch. The cursor hasn't
  // moved yet, and a retry after the failure asks for the same row.
  if (Injected(stmt, stmt->dbc, "SQLFetch", -1, stmt->row + 1, -1, -1, rc)) return rc;
  if (stmt->row >= RowCount(s)) return SQL_NO_DATA;
  ++stmt->row;
  if (s.pauseMs > 0 && stmt->row == s.pauseRow) std::this_thread::sleep_for(std::chrono::milliseconds(s.pauseMs));
  // Alters the script file in the middle of a read, so that its size and modification time change.
  // The rows being served are already in memory, and the appended line begins with "#", which Load
  // skips.
  if (stmt->row == s.changeRow) {
    if (FILE* file = std::fopen(stmt->dbc->path.c_str(), "a")) {
      std::fputs("# changed while read\n", file);
      std::fclose(file);
    }
  }
  // A new row starts every column afresh. This also makes the cached UTF-16 text stale, as
  // SQLGetData converts again whenever the offset is 0.
  stmt->offsets.assign(s.columns.size(), 0);
  stmt->finished.assign(s.columns.size(), false);
  if (stmt->row > static_cast<int64_t>(s.rows.size())) {
    char digits[24];
    // Generated rows are numbered from 1: after 2 scripted rows, cursor row 3 gets the number 1.
    // 24 characters hold any 64-bit number, and to_chars adds no terminator, hence the explicit
    // length below.
    const auto end = std::to_chars(digits, digits + sizeof digits, stmt->row - static_cast<int64_t>(s.rows.size()));
    const std::string_view n(digits, static_cast<size_t>(end.ptr - digits));
    if (stmt->generatedRow.size() != s.pattern.size()) stmt->generatedRow = s.pattern;
    // Each value made again in place from its pattern, keeping its buffer.
    for (size_t k = 0; k < s.pattern.size(); ++k) {
      const script::Value& p = s.pattern[k];
      script::Value& v = stmt->generatedRow[k];
      // The string is moved out before the assignment replaces the whole value, then moved back
      // in, so its capacity is reused from row to row.
      std::string bytes = std::move(v.bytes);
      v = script::Value{p.null, p.raw, p.noTotal, p.noData, p.info, p.indicator, {}};
      bytes.clear();
      // Copies the text up to each "{n}" and then the number, so "id-{n}/{n}" in row 7 becomes
      // "id-7/7". The 3 added below is the length of the placeholder.
      for (size_t from = 0;;) {
        const size_t at = p.bytes.find("{n}", from);
        bytes.append(p.bytes, from, at == std::string::npos ? std::string::npos : at - from);
        if (at == std::string::npos) break;
        bytes.append(n);
        from = at + 3;
      }
      v.bytes = std::move(bytes);
    }
  }
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLGetData(SQLHSTMT handle, SQLUSMALLINT col, SQLSMALLINT cType, SQLPOINTER target, SQLLEN length,
                            SQLLEN* indicator) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diags.clear();
  Dbc* dbc = stmt->dbc;
  // Tested here as well as in Trace, so that the line isn't built for every value when tracing is
  // off.
  if (dbc->trace != nullptr) {
    Trace(dbc, "SQLGetData col=" + std::to_string(col) + " ctype=" + std::to_string(cType) +
                   " len=" + std::to_string(length));
  }
  SQLRETURN rc;
  if (!dbc->script->failures.empty() && Injected(stmt, dbc, "SQLGetData", col, stmt->row, -1, cType, rc)) return rc;
  const auto& columns = dbc->script->columns;
  // A row of at least 1 also guarantees that SQLFetch has sized offsets and finished, which are
  // indexed below.
  if (col < 1 || col > columns.size() || stmt->row < 1) return SQL_ERROR;
  const script::Column& c = columns[col - 1];
  const script::Value& v = CurrentValue(stmt, col);
  size_t& offset = stmt->offsets[col - 1];
  if (v.noData) return SQL_NO_DATA;
  if (v.null) {
    if (indicator != nullptr) *indicator = SQL_NULL_DATA;
    return SQL_SUCCESS;
  }
  const SQLRETURN ok = v.info ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
  // An indicator given in the script replaces the real length, which lets a test report a length
  // that doesn't agree with the data.
  auto setIndicator = [&](SQLLEN n) {
    if (indicator != nullptr) *indicator = v.indicator ? static_cast<SQLLEN>(*v.indicator) : n;
  };
  // For fixed-size types the caller's length is ignored, as ODBC has it, so the target must be
  // large enough for the C type.
  auto fixed = [&](const void* data, size_t size) {
    std::memcpy(target, data, size);
    setIndicator(static_cast<SQLLEN>(size));
    return ok;
  };
  switch (cType) {
    case SQL_C_CHAR:
    case SQL_C_WCHAR:
    case SQL_C_BINARY: {
      // Once a value has been delivered in full, reading the column again gives SQL_NO_DATA until
      // the next fetch; this is what ends a caller's read loop.
      if (stmt->finished[col - 1]) return SQL_NO_DATA;
      const std::string* source = &v.bytes;
      // A wide column is converted for binary reads too; just SQL_C_CHAR gets the script's UTF-8.
      // Values written as x"..." are passed on byte for byte.
      if (cType != SQL_C_CHAR && IsWide(c.sqlType) && !v.raw) {
        // One buffer serves all columns, so coming back to a half-read column converts it again.
        // Its offset still fits, since the same text gives the same UTF-16 bytes.
        if (offset == 0 || stmt->wideColumn != col) stmt->wide = Utf16(v.bytes);
        stmt->wideColumn = col;
        source = &stmt->wide;
      }
      const std::string& data = *source;
      const size_t terminator = cType == SQL_C_CHAR ? 1 : cType == SQL_C_WCHAR ? 2 : 0;
      const size_t remaining = data.size() - offset;
      size_t room = length > static_cast<SQLLEN>(terminator) ? static_cast<size_t>(length) - terminator : 0;
      // Keeps a two-byte unit from being split between calls: 7 bytes less the 2 for the
      // terminator leave 5, of which 4 are used.
      if (cType == SQL_C_WCHAR) room &= ~size_t{1};
      const size_t n = std::min(room, remaining);
      // A zero length writes nothing, not even a terminator, but still reports the remaining size,
      // so a caller can ask how large a buffer it needs.
      if (length > 0) {
        std::memcpy(target, data.data() + offset, n);
        if (terminator > 0) std::memset(static_cast<char*>(target) + n, 0, terminator);
      }
      const bool more = n < remaining;
      // The size is what was left before this call. Ten characters read through a 5-byte buffer
      // report 10, 6 and 2, and the first two calls return SQL_SUCCESS_WITH_INFO. With "notal"
      // those two say SQL_NO_TOTAL instead, while the last piece gives its real size.
      if (indicator != nullptr) {
        *indicator = v.indicator         ? static_cast<SQLLEN>(*v.indicator)
                     : more && v.noTotal ? SQL_NO_TOTAL
                                         : static_cast<SQLLEN>(remaining);
      }
      offset += n;
      // Kept apart from the offset because an empty value has offset 0 both before and after it is
      // read: its first read succeeds with length 0 and the second gives SQL_NO_DATA.
      if (!more) stmt->finished[col - 1] = true;
      return more ? SQL_SUCCESS_WITH_INFO : ok;
    }
    case SQL_C_SSHORT: {
      const int64_t value = ToInt(v.bytes);
      // The "ssneg" quirk refuses negative values in this C type alone, so a caller has to read
      // them through another one.
      if (c.Has("ssneg") && value < 0) return SQL_ERROR;
      const auto s = static_cast<int16_t>(value);
      return fixed(&s, sizeof s);
    }
    case SQL_C_USHORT: {
      const auto s = static_cast<uint16_t>(ToInt(v.bytes));
      return fixed(&s, sizeof s);
    }
    case SQL_C_SLONG: {
      const auto s = static_cast<int32_t>(ToInt(v.bytes));
      return fixed(&s, sizeof s);
    }
    case SQL_C_SBIGINT: {
      const int64_t s = ToInt(v.bytes);
      return fixed(&s, sizeof s);
    }
    case SQL_C_DOUBLE: {
      // These quirks answer a request for a double with other bytes: "float4" writes a 4-byte
      // float and reports 4, "textdouble" copies the script's text and reports its length.
      if (c.Has("float4")) {
        const auto f = static_cast<float>(ToDouble(v.bytes));
        return fixed(&f, sizeof f);
      }
      if (c.Has("textdouble")) {
        const size_t n = std::min(v.bytes.size(), static_cast<size_t>(length));
        std::memcpy(target, v.bytes.data(), n);
        setIndicator(static_cast<SQLLEN>(n));
        return ok;
      }
      const double d = ToDouble(v.bytes);
      return fixed(&d, sizeof d);
    }
    case SQL_C_BIT: {
      // "bit4" writes four bytes while the indicator says 1, so the target must have room for all
      // four. Here and below, any text other than "0" counts as true.
      if (c.Has("bit4")) {
        const int32_t b = v.bytes != "0" ? 1 : 0;
        std::memcpy(target, &b, sizeof b);
        setIndicator(1);
        return ok;
      }
      const unsigned char b = v.bytes != "0" ? 1 : 0;
      return fixed(&b, sizeof b);
    }
    case SQL_C_TYPE_DATE: {
      const Parts parts = Numbers(v.bytes);
      const int64_t* n = parts.n;
      SQL_DATE_STRUCT d{};
      d.year = static_cast<SQLSMALLINT>(n[0]);
      d.month = static_cast<SQLUSMALLINT>(n[1]);
      d.day = static_cast<SQLUSMALLINT>(n[2]);
      return fixed(&d, sizeof d);
    }
    case SQL_C_TYPE_TIME: {
      const Parts parts = Numbers(v.bytes);
      const int64_t* n = parts.n;
      SQL_TIME_STRUCT t{};
      t.hour = static_cast<SQLUSMALLINT>(n[0]);
      t.minute = static_cast<SQLUSMALLINT>(n[1]);
      t.second = static_cast<SQLUSMALLINT>(n[2]);
      return fixed(&t, sizeof t);
    }
    // Parts missing from the text are 0, so a date alone becomes midnight. The fraction is already
    // in billionths of a second, the unit this structure uses.
    case SQL_C_TYPE_TIMESTAMP: {
      const Parts parts = Numbers(v.bytes);
      const int64_t* n = parts.n;
      SQL_TIMESTAMP_STRUCT t{};
      t.year = static_cast<SQLSMALLINT>(n[0]);
      t.month = static_cast<SQLUSMALLINT>(n[1]);
      t.day = static_cast<SQLUSMALLINT>(n[2]);
      t.hour = static_cast<SQLUSMALLINT>(n[3]);
      t.minute = static_cast<SQLUSMALLINT>(n[4]);
      t.second = static_cast<SQLUSMALLINT>(n[5]);
      t.fraction = static_cast<SQLUINTEGER>(n[6]);
      return fixed(&t, sizeof t);
    }
    default: return SQL_ERROR;
  }
}

EXPORT SQLRETURN SQLFreeStmt(SQLHSTMT handle, SQLUSMALLINT option) {
  auto* stmt = static_cast<Stmt*>(handle);
  stmt->diags.clear();
  Trace(stmt->dbc, "SQLFreeStmt option=" + std::to_string(option));
  SQLRETURN rc;
  if (Injected(stmt, stmt->dbc, "SQLFreeStmt", -1, -1, -1, -1, rc)) return rc;
  // Closing rewinds the cursor but keeps the SQL text, so the statement can be executed again
  // without a new prepare. Other options are traced and change nothing.
  if (option == SQL_CLOSE) {
    stmt->executed = false;
    stmt->row = 0;
  }
  return SQL_SUCCESS;
}

EXPORT SQLRETURN SQLSetStmtAttr(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER) { return SQL_SUCCESS; }

EXPORT SQLRETURN SQLGetDiagRec(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state, SQLINTEGER* native,
                               SQLCHAR* message, SQLSMALLINT messageMax, SQLSMALLINT* messageLength) {
  auto* h = static_cast<Handle*>(handle);
  // Records count from 1, and SQL_NO_DATA past the last one ends the caller's loop. Reading
  // doesn't clear them, so they can be read again until another call on the handle resets them.
  if (record < 1) return SQL_ERROR;
  if (static_cast<size_t>(record) > h->diags.size()) return SQL_NO_DATA;
  const script::Diag& d = h->diags[static_cast<size_t>(record - 1)];
  if (state != nullptr) {
    // Room for the five characters of an SQLSTATE and a terminator; a shorter state from the
    // script is padded with zero bytes.
    std::memset(state, 0, 6);
    std::memcpy(state, d.state.data(), std::min<size_t>(5, d.state.size()));
  }
  if (native != nullptr) *native = d.native;
  bool truncated;
  CopyText(d.text, message, messageMax, truncated);
  if (messageLength != nullptr) *messageLength = static_cast<SQLSMALLINT>(d.text.size());
  return truncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

EXPORT SQLRETURN SQLGetDiagField(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field, SQLPOINTER value,
                                 SQLSMALLINT max, SQLSMALLINT* length) {
  auto* h = static_cast<Handle*>(handle);
  // Record 0 is the header, which describes the whole call; the fields of a single diagnostic
  // start at record 1.
  if (record == 0) {
    if (field == SQL_DIAG_NUMBER) {
      *static_cast<SQLINTEGER*>(value) = static_cast<SQLINTEGER>(h->diags.size());
      return SQL_SUCCESS;
    }
    if (field == SQL_DIAG_RETURNCODE) {
      *static_cast<SQLRETURN*>(value) = h->lastReturn;
      return SQL_SUCCESS;
    }
    return SQL_ERROR;
  }
  if (static_cast<size_t>(record) > h->diags.size()) return SQL_NO_DATA;
  const script::Diag& d = h->diags[static_cast<size_t>(record - 1)];
  auto text = [&](const std::string& s) -> SQLRETURN {
    bool truncated;
    CopyText(s, static_cast<SQLCHAR*>(value), max, truncated);
    if (length != nullptr) *length = static_cast<SQLSMALLINT>(s.size());
    return truncated ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
  };
  switch (field) {
    case SQL_DIAG_SQLSTATE: return text(d.state);
    case SQL_DIAG_MESSAGE_TEXT: return text(d.text);
    case SQL_DIAG_NATIVE: *static_cast<SQLINTEGER*>(value) = d.native; return SQL_SUCCESS;
    case SQL_DIAG_CLASS_ORIGIN: return text("ISO 9075");
    case SQL_DIAG_SUBCLASS_ORIGIN: return text("ODBC 3.0");
    case SQL_DIAG_CONNECTION_NAME:
    case SQL_DIAG_SERVER_NAME: return text("");
    default: return SQL_ERROR;
  }
}
