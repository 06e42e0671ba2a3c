// libFuzzer target: any statement text through the MySQL back end over a small schema.
// A statement either fails with tablorn::Error (a syntax error) or comes
// back as MySQL text or a refusal with its reason; nothing else may happen.
#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/mysql_translate.h"
#include "ulib/error.h"

namespace {

using tablorn::access::ColumnKind;
using tablorn::engine::ColumnSchema;
using tablorn::engine::SavedQuery;
using tablorn::engine::TableSchema;

class Schema : public tablorn::engine::SchemaProvider {
 public:
  Schema() {
    // clang-format off
    tables_.push_back(TableSchema{"Kunden", "Kunden",
                                  {ColumnSchema{"Id", ColumnKind::Long},
                                   ColumnSchema{"Name", ColumnKind::Text, 100},
                                   ColumnSchema{"Seit", ColumnKind::DateTime},
                                   ColumnSchema{"Aktiv", ColumnKind::Boolean},
                                   ColumnSchema{"Umsatz", ColumnKind::Currency},
                                   ColumnSchema{"Satz", ColumnKind::Numeric, 0, false, 3}}});
    tables_.push_back(TableSchema{"Orders", "Orders",
                                  {ColumnSchema{"Nr", ColumnKind::Long},
                                   ColumnSchema{"KundeId", ColumnKind::Long},
                                   ColumnSchema{"Betrag", ColumnKind::Double},
                                   ColumnSchema{"Notiz", ColumnKind::Memo}}});
    // clang-format on
    // Saved queries: one on a table, one on it, one reading itself.
    queries_.push_back(SavedQuery{"Gross", "SELECT Nr, Betrag * 2 AS Doppelt FROM Orders WHERE Betrag > 1", ""});
    queries_.push_back(SavedQuery{"Darauf", "SELECT Doppelt FROM Gross ORDER BY Doppelt", ""});
    queries_.push_back(SavedQuery{"Kreis", "SELECT * FROM Kreis", ""});
  }
  const TableSchema* FindTable(std::string_view name) const override {
    for (const TableSchema& t : tables_) {
      if (Same(name, t.name)) return &t;
    }
    return nullptr;
  }
  const SavedQuery* FindQuery(std::string_view name) const override {
    for (const SavedQuery& q : queries_) {
      if (Same(name, q.name)) return &q;
    }
    return nullptr;
  }

 private:
  static bool Same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
  }
  std::vector<TableSchema> tables_;
  std::vector<SavedQuery> queries_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Schema schema;
  static const tablorn::RegionalSettings regional;
  const std::string_view sql(reinterpret_cast<const char*>(data), size);
  try {
    const tablorn::engine::MysqlStatement m = tablorn::engine::TranslateToMysql(sql, schema, regional);
    if (m.sql.empty() == m.reason.empty()) __builtin_trap();  // exactly one of them
  } catch (const tablorn::Error&) {
  }
  return 0;
}
