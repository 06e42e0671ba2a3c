// Describing a statement's result columns from the driver's types and attributes.
#include "odbc/column_description.h"

#include <sqlext.h>

#include <climits>
#include <cstring>
#include <string>

#include "odbc/odbc_api.h"
#include "odbc/odbc_error.h"

namespace tablorn {
namespace {

// Put into a length before a driver call, so that a length the driver never wrote can be told from
// a reported one.
constexpr SQLSMALLINT kUnset = SHRT_MIN;
constexpr SQLSMALLINT kSsVariant = -150;
constexpr SQLSMALLINT kSsXml = -152;
constexpr SQLSMALLINT kSsTime2 = -154;

struct KindAndSize {
  TFieldType kind;
  uint16_t size;
};

// Sizes keep their low 16 bits. Kinds without a declared length get 0, and a type not listed
// becomes ftUnknown, which makes DescribeColumns throw.
KindAndSize KindOf(SQLSMALLINT sqlType, SQLULEN columnSize) {
  const auto low16 = static_cast<uint16_t>(columnSize & 0xFFFF);
  switch (sqlType) {
    case SQL_CHAR: return {ftFixedChar, low16};
    case SQL_VARCHAR: return {ftString, low16};
    case SQL_LONGVARCHAR: return {ftMemo, 0};
    // Wide text is sized in bytes, two per character: a column of 50 characters gets size 100.
    case SQL_WCHAR: return {ftFixedWideChar, static_cast<uint16_t>((columnSize * 2) & 0xFFFF)};
    case SQL_WVARCHAR: return {ftWideString, static_cast<uint16_t>((columnSize * 2) & 0xFFFF)};
    case SQL_WLONGVARCHAR:
    case kSsXml: return {ftWideMemo, 0};
    case SQL_NUMERIC:
    case SQL_DECIMAL:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE: return {ftFloat, 0};
    case SQL_INTEGER: return {ftInteger, 0};
    case SQL_SMALLINT:
    case SQL_TINYINT: return {ftSmallint, 0};
    case SQL_BIGINT: return {ftLargeint, 0};
    case SQL_BIT: return {ftBoolean, 0};
    case SQL_BINARY: return {ftBytes, low16};
    case SQL_VARBINARY: return {ftVarBytes, low16};
    case SQL_LONGVARBINARY: return {ftBlob, 0};
    case SQL_TYPE_DATE: return {ftDate, 0};
    case SQL_TYPE_TIME:
    case kSsTime2: return {ftTime, 0};
    case SQL_TYPE_TIMESTAMP: return {ftDateTime, 0};
    case SQL_GUID: return {ftGuid, 38};
    case kSsVariant: return {ftVariant, 0};
    default: return {ftUnknown, low16};
  }
}

// Text of a name buffer: the reported length, or up to the terminator when
// the driver left the length unset.
std::string NameText(const std::vector<char>& buffer, SQLSMALLINT length, size_t room) {
  // The room includes the terminator, so at most room - 1 bytes are text, even when the driver
  // reports the full length of a name it had to cut.
  const size_t max = room - 1;
  if (length == kUnset || length < 0) return std::string(buffer.data(), strnlen(buffer.data(), max));
  return std::string(buffer.data(), std::min(static_cast<size_t>(length), max));
}

// A text attribute read into `room` bytes, again with the reported length
// plus 1 when the first buffer was too small.
std::string TextAttribute(const OdbcApi& api, SQLHSTMT stmt, SQLUSMALLINT column, SQLUSMALLINT attribute, size_t room,
                          std::string_view message, MessageArg arg) {
  // The 8 zero bytes lie beyond the room announced to the driver.
  std::vector<char> buffer(room + 8, 0);
  SQLSMALLINT length = kUnset;
  SQLRETURN rc =
      api.ColAttribute(stmt, column, attribute, buffer.data(), static_cast<SQLSMALLINT>(room), &length, nullptr);
  ODBCCheckResult(api, rc, SQL_HANDLE_STMT, stmt, message, {arg});
  // The reported length leaves out the terminator, so a length equal to the room already means cut
  // text: with room 81, length 80 fits, while 81 leads to a second call with room 82.
  if (length != kUnset && length >= static_cast<SQLSMALLINT>(room)) {
    room = static_cast<size_t>(length) + 1;
    buffer.assign(room + 8, 0);
    // Cleared again so that the first call's length is not taken for the second's.
    length = kUnset;
    rc = api.ColAttribute(stmt, column, attribute, buffer.data(), static_cast<SQLSMALLINT>(room), &length, nullptr);
    ODBCCheckResult(api, rc, SQL_HANDLE_STMT, stmt, message, {arg});
  }
  return NameText(buffer, length, room);
}

// A numeric attribute that is only a hint: a failure counts as not set.
bool FlagAttribute(const OdbcApi& api, SQLHSTMT stmt, SQLUSMALLINT column, SQLUSMALLINT attribute) {
  // Starts as 0, so a driver that succeeds without writing a value also counts as not set.
  SQLLEN value = 0;
  const SQLRETURN rc = api.ColAttribute(stmt, column, attribute, nullptr, 0, nullptr, &value);
  return Succeeded(rc) && value == SQL_TRUE;
}

}  // namespace

// Entry k of the returned vector belongs to column k + 1, in the order the fields are added. An
// error at a later column leaves the fields added before it in the set.
std::vector<ColumnRead> DescribeColumns(const OdbcApi& api, SQLHSTMT stmt, ResultSet& set) {
  SQLSMALLINT count = 0;
  ODBCCheckResult(api, api.NumResultCols(stmt, &count), SQL_HANDLE_STMT, stmt,
                  "Could not determine number of columns in result set.");
  std::vector<ColumnRead> plans;
  // A negative count is raised to 0 here, because converted to size_t it would ask for a huge
  // reservation.
  plans.reserve(static_cast<size_t>(std::max<SQLSMALLINT>(count, 0)));
  bool autoUniqueSeen = false;
  // ODBC numbers result columns from 1.
  for (SQLUSMALLINT i = 1; i <= count; ++i) {
    constexpr size_t kNameRoom = 41;
    std::vector<char> nameBuffer(kNameRoom + 8, 0);
    SQLSMALLINT nameLength = kUnset;
    SQLSMALLINT sqlType = 0;
    SQLULEN columnSize = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    ODBCCheckResult(api,
                    api.DescribeCol(stmt, i, reinterpret_cast<SQLCHAR*>(nameBuffer.data()), kNameRoom, &nameLength,
                                    &sqlType, &columnSize, &digits, &nullable),
                    SQL_HANDLE_STMT, stmt, "Could not get column properties for column %d.", {i});
    // Names of up to 40 bytes fit the first buffer. A longer one, say 60 bytes, is fetched again
    // by attribute with room 61.
    std::string name = nameLength != kUnset && nameLength > static_cast<SQLSMALLINT>(kNameRoom - 1)
                           ? TextAttribute(api, stmt, i, SQL_DESC_NAME, static_cast<size_t>(nameLength) + 1,
                                           "Could not get column name for column %d.", i)
                           : NameText(nameBuffer, nameLength, kNameRoom);

    auto [kind, size] = KindOf(sqlType, columnSize);
    if ((kind == ftString || kind == ftFixedChar) && size > 32767) {
      size = 32767;
    } else if ((kind == ftInteger || kind == ftLargeint) && !autoUniqueSeen) {
      // The driver is asked only until one column says yes. A 64-bit column ends the search too
      // but keeps its kind; only ftInteger turns into ftAutoInc.
      if (FlagAttribute(api, stmt, i, SQL_DESC_AUTO_UNIQUE_VALUE)) {
        autoUniqueSeen = true;
        if (kind == ftInteger) kind = ftAutoInc;
      }
    } else if (kind == ftFloat) {
      // A fixed precision and scale marks a money type, so the field becomes ftCurrency instead of
      // a plain double.
      if (FlagAttribute(api, stmt, i, SQL_DESC_FIXED_PREC_SCALE)) kind = ftCurrency;
    }
    // Covers SMALLINT and TINYINT, which KindOf maps to the same kind.
    if (kind == ftSmallint && FlagAttribute(api, stmt, i, SQL_DESC_UNSIGNED)) kind = ftWord;
    if (kind == ftUnknown) {
      // The type name is read only for the error text; if reading it fails, that error is thrown
      // instead.
      const std::string typeName = TextAttribute(api, stmt, i, SQL_DESC_TYPE_NAME, 81,
                                                 "Could not get datasource dependent type name for column %s.", name);
      throw Error(FormatMessage(
          "Column %s has an unknown or unsupported column type. Datasource dependent type name: %s. ODBC SQL data "
          "type code: %d.",
          {name, typeName, sqlType}));
    }
    set.AddField(Field(set.UniqueFieldName(name), i, kind, size));
    // Decided by the SQL type and not the field kind, so a DECIMAL column that became ftCurrency
    // is still read as text.
    plans.push_back(ColumnRead{sqlType, sqlType == SQL_NUMERIC || sqlType == SQL_DECIMAL});
  }
  return plans;
}

}  // namespace tablorn
