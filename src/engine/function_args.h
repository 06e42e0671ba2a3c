// The arguments and result of one call of a registered function.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/function_table.h"
#include "format/date_time.h"
#include "ulib/error.h"

namespace tablorn::engine::detail {

// The arguments of one call of a registered function, read as Access reads
// them; a value that cannot be read fails the call with a message naming
// the function.
class Args {
 public:
  Args(sqlite3_context* ctx, int argc, sqlite3_value** argv)
      : ctx_(ctx), data_(static_cast<const FunctionData*>(sqlite3_user_data(ctx))), argc_(argc), argv_(argv) {}

  int Count() const { return argc_; }
  bool Has(int i) const { return i < argc_; }
  bool IsNull(int i) const { return sqlite3_value_type(argv_[i]) == SQLITE_NULL; }
  bool IsWhole(int i) const { return sqlite3_value_type(argv_[i]) == SQLITE_INTEGER; }
  sqlite3_value* Raw(int i) const { return argv_[i]; }
  std::string_view Name() const;
  // The session's settings, in UTF-8 as every text inside SQLite.
  const RegionalSettings& Regional() const { return *data_->regional; }

  // Text: numbers as CStr writes them (into `scratch`).
  std::string_view Text(int i, std::string& scratch) const;
  // A number: text converted in the settings' form.
  double Number(int i) const;
  int64_t WholeNumber(int i) const;  // rounded half to even
  TDateTime Date(int i) const;
  // The kind letter that follows a value argument.
  char Letter(int i) const;

  // "Invalid use of Null" unless argument i has a value.
  void RequireValue(int i) const;
  [[noreturn]] void Fail(const std::string& what) const;

  void ResultNull() const { sqlite3_result_null(ctx_); }
  void ResultInt(int64_t v) const { sqlite3_result_int64(ctx_, v); }
  void ResultDouble(double v) const;
  void ResultDate(TDateTime v) const;  // fails outside years 100 to 9999
  void ResultText(std::string_view v) const {
    sqlite3_result_text64(ctx_, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  void ResultBool(bool v) const { sqlite3_result_int64(ctx_, v ? -1 : 0); }
  void ResultValue(int i) const { sqlite3_result_value(ctx_, argv_[i]); }
  sqlite3_context* Context() const { return ctx_; }

 private:
  sqlite3_context* ctx_;
  const FunctionData* data_;
  int argc_;
  sqlite3_value** argv_;
};

// Wraps a function body so that its failures become SQLite errors.
template <void (*Body)(const Args&)>
void Wrap(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  try {
    Body(Args(ctx, argc, argv));
  } catch (const std::exception& e) {
    sqlite3_result_error(ctx, e.what(), -1);
  }
}

}  // namespace tablorn::engine::detail
