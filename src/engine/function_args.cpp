// Reading a registered function's arguments as Access reads them, and setting its result.
#include "engine/function_args.h"

#include <cmath>

#include "engine/date_text.h"
#include "engine/value_text.h"
#include "format/number_text.h"

namespace tablorn::engine::detail {

namespace {

// Half to even, as Access rounds to whole numbers.
int64_t RoundToEven(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

}  // namespace

std::string_view Args::Name() const {
  return !data_->spec->name.empty() ? data_->spec->name : std::string_view("an operator");
}

void Args::Fail(const std::string& what) const { throw Error(what + " (in " + std::string(Name()) + ")"); }

void Args::RequireValue(int i) const {
  if (IsNull(i)) Fail("Invalid use of Null");
}

std::string_view Args::Text(int i, std::string& scratch) const {
  switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_INTEGER:
      scratch.clear();
      AppendIntToStr(scratch, sqlite3_value_int64(argv_[i]));
      return scratch;
    case SQLITE_FLOAT:
      scratch.clear();
      AppendNumberText(scratch, sqlite3_value_double(argv_[i]), Regional().format.DecimalSeparator);
      return scratch;
    case SQLITE_NULL: return {};
    default: {
      const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv_[i]));
      return p == nullptr ? std::string_view()
                          : std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(argv_[i])));
    }
  }
}

double Args::Number(int i) const {
  switch (sqlite3_value_type(argv_[i])) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(argv_[i]));
    case SQLITE_FLOAT: return sqlite3_value_double(argv_[i]);
    case SQLITE_NULL: Fail("Invalid use of Null");
    case SQLITE_TEXT: {
      std::string scratch;
      const std::string_view text = Text(i, scratch);
      if (const auto v = ParseNumberText(text, Regional().format.DecimalSeparator)) return *v;
      Fail("Type mismatch: '" + std::string(text) + "' is not a number");
    }
    default: Fail("Type mismatch: a binary value is not a number");
  }
}

int64_t Args::WholeNumber(int i) const {
  if (IsWhole(i)) return sqlite3_value_int64(argv_[i]);
  const double v = Number(i);
  if (!(std::fabs(v) < 9.2e18)) Fail("Overflow");
  return RoundToEven(v);
}

TDateTime Args::Date(int i) const {
  const int type = sqlite3_value_type(argv_[i]);
  if (type == SQLITE_TEXT) {
    std::string scratch;
    const std::string_view text = Text(i, scratch);
    const TFormatSettings& fs = Regional().format;
    if (const auto v = ParseDateText(text, LocaleDateOrder(fs), fs)) return *v;
    if (const auto n = ParseNumberText(text, fs.DecimalSeparator)) return *n;
    Fail("Type mismatch: '" + std::string(text) + "' is not a date");
  }
  return Number(i);
}

char Args::Letter(int i) const {
  const auto* p = sqlite3_value_text(argv_[i]);
  return p != nullptr ? static_cast<char>(p[0]) : 'X';
}

void Args::ResultDouble(double v) const {
  if (!std::isfinite(v)) Fail("Overflow");
  sqlite3_result_double(ctx_, v);
}

void Args::ResultDate(TDateTime v) const {
  // 100-01-01 and 9999-12-31 as day numbers.
  if (!(v > -657435.0 && v < 2958466.0))
    Fail("Invalid procedure call or argument: the date lies outside the years 100 to 9999");
  sqlite3_result_double(ctx_, v);
}

}  // namespace tablorn::engine::detail
