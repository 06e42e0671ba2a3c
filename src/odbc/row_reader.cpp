// Reading each field of a fetched row as its kind asks, long values in chunks.
#include "odbc/row_reader.h"

#include <sqlext.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>

#include "odbc/date_value.h"
#include "odbc/odbc_api.h"
#include "odbc/odbc_error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

constexpr std::string_view kGetDataFailed = "Could not get field data for field \"%s\" (index %d).";
constexpr std::string_view kPartialBlobFailed = "Could not load (partial) blob data for field \"%s\" (index %d).";
constexpr size_t kLongChunk = 1024;
constexpr size_t kMaxChunk = size_t{16} << 20;
constexpr size_t kSpare = 8;
constexpr SQLUSMALLINT kVariantTypeAttribute = 1215;

template <typename T>
void Store(char* slot, T value) {
  std::memcpy(slot, &value, sizeof value);
}

// Cuts `text` after `start` at the first NUL unit of `unit` bytes.
void CutAtNul(std::string& text, size_t start, size_t unit) {
  if (unit == 1) {
    if (start >= text.size()) return;
    const void* nul = std::memchr(text.data() + start, '\0', text.size() - start);
    if (nul != nullptr) text.resize(static_cast<size_t>(static_cast<const char*>(nul) - text.data()));
    return;
  }
  for (size_t i = start; i + unit <= text.size(); i += unit) {
    bool zero = true;
    for (size_t k = 0; k < unit; ++k) zero = zero && text[i + k] == '\0';
    if (zero) {
      text.resize(i);
      return;
    }
  }
}

// The double of a decimal text, exact and independent of the C library's
// locale; false when the text is no number.
bool ParseNumber(std::string_view text, double& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// How the values of a field kind are read.
enum class ReadWay : uint8_t {
  kNone,          // nothing is read: no column is described with the kind
  kText,          // SQL_C_CHAR up to the declared size, cut at the first NUL
  kLongText,      // SQL_C_CHAR in chunks
  kWideText,      // SQL_C_WCHAR up to the declared size, cut at the first NUL, converted
  kLongWideText,  // SQL_C_WCHAR in chunks, converted
  kBytes,         // SQL_C_BINARY, padded with zero bytes to the declared size
  kVarBytes,      // SQL_C_BINARY up to the declared size
  kLongBinary,    // SQL_C_BINARY in chunks
  kSmallint,      // SQL_C_SSHORT, retried as SQL_C_USHORT
  kFloat,         // SQL_C_DOUBLE, or text for NUMERIC and DECIMAL columns
  kVariant,       // the C type the driver names for the value
  kFixed,         // one read of `cType` into `length` bytes
};

struct KindRead {
  ReadWay way = ReadWay::kNone;
  SQLSMALLINT cType = 0;
  SQLLEN length = 0;
};

// A data table: from field kind to how its values are read.
constexpr std::array<KindRead, ftWideMemo + 1> MakeReadTable() {
  std::array<KindRead, ftWideMemo + 1> t{};
  t[ftString] = t[ftFixedChar] = t[ftGuid] = {ReadWay::kText, SQL_C_CHAR};
  t[ftMemo] = {ReadWay::kLongText, SQL_C_CHAR};
  t[ftWideString] = t[ftFixedWideChar] = {ReadWay::kWideText, SQL_C_WCHAR};
  t[ftWideMemo] = {ReadWay::kLongWideText, SQL_C_WCHAR};
  t[ftBytes] = {ReadWay::kBytes, SQL_C_BINARY};
  t[ftVarBytes] = {ReadWay::kVarBytes, SQL_C_BINARY};
  t[ftBlob] = {ReadWay::kLongBinary, SQL_C_BINARY};
  t[ftSmallint] = {ReadWay::kSmallint};
  t[ftFloat] = t[ftCurrency] = {ReadWay::kFloat};
  t[ftVariant] = {ReadWay::kVariant};
  t[ftWord] = {ReadWay::kFixed, SQL_C_USHORT, 2};
  t[ftInteger] = t[ftAutoInc] = {ReadWay::kFixed, SQL_C_SLONG, 4};
  t[ftLargeint] = {ReadWay::kFixed, SQL_C_SBIGINT, 8};
  t[ftBoolean] = {ReadWay::kFixed, SQL_C_BIT, 2};
  t[ftDate] = {ReadWay::kFixed, SQL_C_TYPE_DATE, 6};
  t[ftTime] = {ReadWay::kFixed, SQL_C_TYPE_TIME, 6};
  t[ftDateTime] = {ReadWay::kFixed, SQL_C_TYPE_TIMESTAMP, 16};
  return t;
}
constexpr std::array<KindRead, ftWideMemo + 1> kReadOfKind = MakeReadTable();

// Stores the value of a fixed-size read in the field's slot.
void StoreFixed(char* slot, TFieldType kind, const unsigned char* value, SQLLEN length) {
  switch (kind) {
    case ftBoolean: slot[0] = value[0] != 0 ? 1 : 0; break;
    case ftDate: {
      SQL_DATE_STRUCT date;
      std::memcpy(&date, value, sizeof date);
      Store(slot, DateValue(date));
      break;
    }
    case ftTime: {
      SQL_TIME_STRUCT time;
      std::memcpy(&time, value, sizeof time);
      Store(slot, TimeValue(time));
      break;
    }
    case ftDateTime: {
      SQL_TIMESTAMP_STRUCT timestamp;
      std::memcpy(&timestamp, value, sizeof timestamp);
      Store(slot, TimestampValue(timestamp));
      break;
    }
    default: std::memcpy(slot, value, static_cast<size_t>(length)); break;
  }
}

}  // namespace

RowReader::RowReader(const OdbcApi& api, SQLHSTMT stmt, ResultSet& set, std::vector<ColumnRead> plans,
                     const std::string& charset)
    : api_(api), stmt_(stmt), set_(set), plans_(std::move(plans)), wide_(charset) {}

bool RowReader::ReadRow() {
  const SQLRETURN rc = api_.Fetch(stmt_);
  if (rc == SQL_NO_DATA) return false;
  ODBCCheckResult(api_, rc, SQL_HANDLE_STMT, stmt_, "Could not fetch new row from result set.");
  set_.BeginRow();
  for (int i = 0; i < set_.FieldCount(); ++i) LoadField(i);
  set_.EndRow();
  return true;
}

void RowReader::Fail(SQLRETURN rc, int index, std::string_view format) {
  const Field& field = set_.Fields(index);
  throw MakeOdbcError(api_, rc, SQL_HANDLE_STMT, stmt_, FormatMessage(format, {field.FieldName(), field.FieldNo()}));
}

SQLRETURN RowReader::ReadFixed(int index, SQLSMALLINT cType, SQLLEN length, SQLLEN& indicator) {
  std::memset(scratch_, 0, sizeof scratch_);
  indicator = 0;
  const auto column = static_cast<SQLUSMALLINT>(set_.Fields(index).FieldNo());
  return api_.GetData(stmt_, column, cType, scratch_, length, &indicator);
}

ValueState RowReader::ReadChunks(int index, SQLSMALLINT cType, size_t firstRoom, size_t terminator, bool longValue,
                                 std::string& out) {
  const auto column = static_cast<SQLUSMALLINT>(set_.Fields(index).FieldNo());
  const size_t unit = cType == SQL_C_WCHAR ? 2 : 1;
  auto fit = [&](size_t room) {
    room = std::clamp(room, terminator + unit, kMaxChunk);
    return room + (room % unit);
  };
  size_t room = fit(firstRoom);
  for (bool first = true;; first = false) {
    if (chunk_.size() < room + kSpare) chunk_.resize(room + kSpare);
    std::memset(chunk_.data() + room, 0, kSpare);
    SQLLEN indicator = 0;
    const SQLRETURN rc = api_.GetData(stmt_, column, cType, chunk_.data(), static_cast<SQLLEN>(room), &indicator);
    // Nothing (more) to read: on the first call an empty value, not NULL.
    if (rc == SQL_NO_DATA) return first ? ValueState::kEmpty : ValueState::kValue;
    if (!Succeeded(rc)) Fail(rc, index, first || !longValue ? kGetDataFailed : kPartialBlobFailed);
    if (indicator == SQL_NULL_DATA) return first ? ValueState::kNull : ValueState::kValue;
    const size_t capacity = room - terminator;
    const size_t got = indicator == SQL_NO_TOTAL ? capacity
                       : indicator < 0           ? 0
                                                 : std::min(static_cast<size_t>(indicator), capacity);
    out.append(chunk_.data(), got);
    const bool more =
        rc == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(room));
    if (!more) return ValueState::kValue;
    room = fit(indicator == SQL_NO_TOTAL ? std::max(room * 2, kLongChunk)
                                         : static_cast<size_t>(indicator) - got + terminator);
  }
}

ValueState RowReader::LoadSmallint(int index, char* slot) {
  SQLLEN indicator = 0;
  SQLRETURN rc = ReadFixed(index, SQL_C_SSHORT, 2, indicator);
  if (rc == SQL_NO_DATA) return ValueState::kEmpty;
  if (!Succeeded(rc)) {
    // Some drivers refuse negative values as SQL_C_SSHORT but deliver the
    // same 16 bits as SQL_C_USHORT. Such a driver does this for every
    // negative value, so the first failure's error is only made when it
    // has diagnostic records, which the second call would replace.
    const SQLRETURN firstRc = rc;
    const Field& field = set_.Fields(index);
    std::optional<OdbcError> first;
    if (HasDiagnostics(api_, SQL_HANDLE_STMT, stmt_)) {
      first = MakeOdbcError(api_, rc, SQL_HANDLE_STMT, stmt_,
                            FormatMessage(kGetDataFailed, {field.FieldName(), field.FieldNo()}));
    }
    rc = ReadFixed(index, SQL_C_USHORT, 2, indicator);
    if (!Succeeded(rc)) {
      if (first) throw *first;
      throw MakeOdbcError(api_, firstRc, SQL_HANDLE_STMT, SQL_NULL_HANDLE,
                          FormatMessage(kGetDataFailed, {field.FieldName(), field.FieldNo()}));
    }
  }
  if (indicator == SQL_NULL_DATA) return ValueState::kNull;
  int16_t value;
  std::memcpy(&value, scratch_, sizeof value);
  Store(slot, value);
  return ValueState::kValue;
}

ValueState RowReader::LoadFloat(int index, char* slot) {
  if (plans_[static_cast<size_t>(index)].numericText) {
    text_.clear();
    const ValueState state = ReadChunks(index, SQL_C_CHAR, 64, 1, false, text_);
    if (state != ValueState::kValue) return state;
    CutAtNul(text_, 0, 1);
    if (Trim(text_).empty()) return ValueState::kEmpty;
    double value = 0;
    if (!ParseNumber(text_, value)) {
      const Field& field = set_.Fields(index);
      throw Error(FormatMessage("Could not read \"%s\" as a number for field \"%s\" (index %d).",
                                {text_, field.FieldName(), field.FieldNo()}));
    }
    Store(slot, value);
    return ValueState::kValue;
  }
  SQLLEN indicator = 0;
  const SQLRETURN rc = ReadFixed(index, SQL_C_DOUBLE, 8, indicator);
  if (rc == SQL_NO_DATA) return ValueState::kEmpty;
  if (!Succeeded(rc)) Fail(rc, index, kGetDataFailed);
  if (indicator == SQL_NULL_DATA) return ValueState::kNull;
  double value;
  if (indicator == static_cast<SQLLEN>(sizeof(float))) {
    // A driver that answers with 4 bytes wrote an IEEE single.
    float single;
    std::memcpy(&single, scratch_, sizeof single);
    value = single;
  } else {
    std::memcpy(&value, scratch_, sizeof value);
  }
  Store(slot, value);
  return ValueState::kValue;
}

ValueState RowReader::LoadVariant(int index, char* slot) {
  SQLLEN indicator = 0;
  SQLRETURN rc = ReadFixed(index, SQL_C_BINARY, 0, indicator);
  if (rc == SQL_NO_DATA) return ValueState::kEmpty;
  if (!Succeeded(rc)) Fail(rc, index, kGetDataFailed);
  if (indicator == SQL_NULL_DATA) return ValueState::kNull;
  SQLLEN cType = 0;
  const auto column = static_cast<SQLUSMALLINT>(set_.Fields(index).FieldNo());
  if (!Succeeded(api_.ColAttribute(stmt_, column, kVariantTypeAttribute, nullptr, 0, nullptr, &cType))) {
    return ValueState::kNull;
  }
  char tag = 0;
  SQLSMALLINT readAs = 0;
  switch (cType) {
    case SQL_C_SBIGINT:
    case SQL_C_ULONG:
    case SQL_C_USHORT:
    case SQL_C_SLONG:
    case SQL_C_SSHORT:
      tag = 1;
      readAs = SQL_C_SBIGINT;
      break;
    case SQL_C_FLOAT:
    case SQL_C_DOUBLE:
      tag = 2;
      readAs = SQL_C_DOUBLE;
      break;
    default: return ValueState::kNull;
  }
  rc = ReadFixed(index, readAs, 8, indicator);
  if (rc == SQL_NO_DATA) return ValueState::kEmpty;
  if (!Succeeded(rc)) Fail(rc, index, kGetDataFailed);
  if (indicator == SQL_NULL_DATA) return ValueState::kNull;
  if (tag == 2 && indicator == static_cast<SQLLEN>(sizeof(float))) {
    float single;
    std::memcpy(&single, scratch_, sizeof single);
    const double value = single;
    std::memcpy(scratch_, &value, sizeof value);
  }
  slot[0] = tag;
  std::memcpy(slot + 1, scratch_, 8);
  return ValueState::kValue;
}

ValueState RowReader::LoadFixed(int index, SQLSMALLINT cType, SQLLEN length) {
  SQLLEN indicator = 0;
  const SQLRETURN rc = ReadFixed(index, cType, length, indicator);
  if (rc == SQL_NO_DATA) return ValueState::kEmpty;
  if (!Succeeded(rc)) Fail(rc, index, kGetDataFailed);
  if (indicator == SQL_NULL_DATA) return ValueState::kNull;
  StoreFixed(set_.FixedSlot(index), set_.Fields(index).DataType(), scratch_, length);
  return ValueState::kValue;
}

ValueState RowReader::LoadWideText(int index, bool isLong, std::string& row) {
  const size_t firstRoom = isLong ? kLongChunk : size_t{set_.Fields(index).Size()} + 2;
  text_.clear();
  const ValueState state = ReadChunks(index, SQL_C_WCHAR, firstRoom, 2, isLong, text_);
  if (!isLong) CutAtNul(text_, 0, 2);
  wide_.Append(text_, row);
  return state;
}

ValueState RowReader::LoadValue(int index, std::string& row, size_t start) {
  const Field& field = set_.Fields(index);
  const KindRead& read = kReadOfKind[field.DataType()];
  const size_t size = field.Size();
  switch (read.way) {
    case ReadWay::kText: {
      const ValueState state = ReadChunks(index, SQL_C_CHAR, size + 1, 1, false, row);
      CutAtNul(row, start, 1);
      return state;
    }
    case ReadWay::kLongText: return ReadChunks(index, SQL_C_CHAR, kLongChunk, 1, true, row);
    case ReadWay::kWideText: return LoadWideText(index, false, row);
    case ReadWay::kLongWideText: return LoadWideText(index, true, row);
    case ReadWay::kBytes: {
      const ValueState state = ReadChunks(index, SQL_C_BINARY, size, 0, false, row);
      // The full declared length: short values are padded with zero bytes.
      if (state == ValueState::kValue && row.size() - start < size) row.resize(start + size, '\0');
      return state;
    }
    case ReadWay::kVarBytes: return ReadChunks(index, SQL_C_BINARY, size, 0, false, row);
    case ReadWay::kLongBinary: return ReadChunks(index, SQL_C_BINARY, kLongChunk, 0, true, row);
    case ReadWay::kSmallint: return LoadSmallint(index, set_.FixedSlot(index));
    case ReadWay::kFloat: return LoadFloat(index, set_.FixedSlot(index));
    case ReadWay::kVariant: return LoadVariant(index, set_.FixedSlot(index));
    case ReadWay::kFixed: return LoadFixed(index, read.cType, read.length);
    case ReadWay::kNone: break;
  }
  return ValueState::kValue;
}

void RowReader::LoadField(int index) {
  std::string& row = set_.VariableData();
  const size_t start = row.size();
  const ValueState state = LoadValue(index, row, start);
  if (state != ValueState::kValue) row.resize(start);
  set_.SetState(index, state);
  if (set_.IsVariable(index)) set_.EndVariable(index);
}

}  // namespace tablorn
