// Registering Access's functions and collation on a SQLite connection.
#include "engine/functions.h"

#include <sqlite3.h>

#include <string>

#include "engine/function_impl.h"
#include "engine/function_table.h"
#include "engine/text_compare.h"
#include "ulib/error.h"

namespace tablorn::engine {
namespace {

int CompareCollation(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return detail::CompareText(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                             std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

void DeleteData(void* data) { delete static_cast<detail::FunctionData*>(data); }

void Check(sqlite3* db, int rc, std::string_view what) {
  if (rc != SQLITE_OK) throw Error("Could not register " + std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

void RegisterAccessFunctions(sqlite3* db, const RegionalSettings& regional) {
  Check(db, sqlite3_create_collation(db, "access", SQLITE_UTF8, nullptr, CompareCollation), "the collation access");
  Check(db, sqlite3_create_collation(db, "acc_decimal", SQLITE_UTF8, nullptr, detail::CompareDecimalTexts),
        "the collation acc_decimal");
  for (const detail::FunctionSpec* f = detail::FunctionsBegin(); f != detail::FunctionsEnd(); ++f) {
    if (f->scalar == nullptr && f->step == nullptr) continue;
    const int flags = SQLITE_UTF8 | (f->deterministic ? SQLITE_DETERMINISTIC : 0);
    const std::string name(f->sqlName);
    // SQLite owns the data: it deletes it when the connection closes, and at
    // once when the registration fails.
    auto* data = new detail::FunctionData{f, &regional};
    Check(db, sqlite3_create_function_v2(db, name.c_str(), -1, flags, data, f->scalar, f->step, f->final, DeleteData),
          "the function " + name);
  }
}

}  // namespace tablorn::engine
