// Serving rows held in memory through the result set's row-building API.
#include "support/memory_source.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "format/date_time.h"

namespace tablorn::test {
namespace {

template <typename T>
void Store(char* slot, T value) {
  std::memcpy(slot, &value, sizeof value);
}

template <typename T>
T Parse(const std::string& text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) throw std::invalid_argument("no number: " + text);
  return value;
}

TDateTime ParseDate(const std::string& text) {
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, ms = 0;
  const bool timeOnly = text.find('-', 1) == std::string::npos;
  if (timeOnly
          ? std::sscanf(text.c_str(), "%d:%d:%d.%d", &hour, &minute, &second, &ms) < 2
          : std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d.%d", &year, &month, &day, &hour, &minute, &second, &ms) < 3) {
    throw std::invalid_argument("no date: " + text);
  }
  return EncodeDateTime(DateToDayNumber(year, month, day), ((hour * 60 + minute) * 60 + second) * 1000 + ms);
}

}  // namespace

MemorySource::MemorySource(std::vector<MemoryColumn> columns, std::vector<MemoryRow> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {}

void MemorySource::Open(std::string_view sql) {
  sql_ = sql;
  set_.Clear();
  for (size_t i = 0; i < columns_.size(); ++i) {
    const MemoryColumn& column = columns_[i];
    set_.AddField(Field(column.name, static_cast<int32_t>(i + 1), column.kind, column.size));
  }
  set_.FixLayout();
  next_ = 0;
  Next();
}

void MemorySource::Next() {
  if (next_ >= rows_.size()) {
    set_.SetEof();
    return;
  }
  LoadRow(next_++);
}

void MemorySource::LoadRow(size_t row) {
  set_.BeginRow();
  for (int i = 0; i < set_.FieldCount(); ++i) {
    const MemoryValue& value = rows_[row].at(static_cast<size_t>(i));
    if (!value) {
      set_.SetState(i, ValueState::kNull);
    } else if (value->empty() && !set_.IsVariable(i)) {
      set_.SetState(i, ValueState::kEmpty);
    } else if (set_.IsVariable(i)) {
      set_.VariableData().append(*value);
    } else {
      StoreFixed(i, *value);
    }
    if (set_.IsVariable(i)) set_.EndVariable(i);
  }
  set_.EndRow();
}

void MemorySource::StoreFixed(int index, const std::string& text) {
  char* slot = set_.FixedSlot(index);
  switch (set_.Fields(index).DataType()) {
    case ftSmallint: Store(slot, Parse<int16_t>(text)); break;
    case ftWord: Store(slot, Parse<uint16_t>(text)); break;
    case ftInteger:
    case ftAutoInc: Store(slot, Parse<int32_t>(text)); break;
    case ftLargeint: Store(slot, Parse<int64_t>(text)); break;
    case ftFloat:
    case ftCurrency: Store(slot, Parse<double>(text)); break;
    case ftBoolean: slot[0] = text == "1" ? 1 : 0; break;
    case ftDate:
    case ftTime:
    case ftDateTime: Store(slot, ParseDate(text)); break;
    default: throw std::invalid_argument("no fixed-size kind");
  }
}

}  // namespace tablorn::test
