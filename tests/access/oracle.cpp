#include "oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "access/row_cursor.h"
#include "json_value.h"
#include "support/run_program.h"

namespace tablorn::test {
namespace {

std::optional<std::string> OurValue(access::RowCursor& rows, int i) {
  if (rows.IsNull(i)) return std::nullopt;
  const access::Column& c = rows.Table().columns[static_cast<std::size_t>(i)];
  char buf[64];
  switch (c.kind) {
    case access::ColumnKind::Single:
    case access::ColumnKind::Double:
      std::snprintf(buf, sizeof buf, "n:%.17g", rows.AsDouble(i));
      return std::string(buf);
    case access::ColumnKind::DateTime: {
      // As mdb-reader turns the stored day number into a JavaScript date.
      const double ms = std::floor((rows.AsDouble(i) - 25569.0) * 86400000.0 + 0.5);
      std::snprintf(buf, sizeof buf, "ms:%.0f", ms);
      return std::string(buf);
    }
    default: {
      std::string text;
      access::AppendCanonicalText(rows, i, text);
      return text;
    }
  }
}

bool SameValue(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->rfind("n:", 0) == 0 && b->rfind("n:", 0) == 0) {
    return std::strtod(a->c_str() + 2, nullptr) == std::strtod(b->c_str() + 2, nullptr);
  }
  return *a == *b;
}

std::string Show(const std::optional<std::string>& v) { return v ? "\"" + *v + "\"" : "NULL"; }

}  // namespace

std::vector<OracleTable> ReadWithMdbReader(const std::string& path, const std::string& password) {
  std::vector<std::string> args = {"node", TABLORN_ORACLE_DIR "/dump.mjs", path};
  if (!password.empty()) args.push_back(password);
  const ProgramResult r = RunProgram("/usr/bin/env", args, {{"TZ", "UTC"}});
  if (r.exitCode != 0) throw std::runtime_error("mdb-reader failed on " + path + ": " + r.err);
  const JsonValue doc = ParseJson(r.out);
  std::vector<OracleTable> tables;
  for (const JsonValue& t : doc["tables"].items) {
    OracleTable table;
    table.name = t["name"].text;
    for (const JsonValue& c : t["columns"].items) table.columns.push_back(c.text);
    table.skip.assign(table.columns.size(), false);
    for (const JsonValue& row : t["rows"].items) {
      OracleRow values;
      for (std::size_t i = 0; i < row.items.size(); ++i) {
        const JsonValue& v = row.items[i];
        if (v.kind == JsonValue::Kind::Object) {
          table.skip[i] = true;  // mdb-reader could not read it
          values.emplace_back("(unreadable)");
        } else {
          values.push_back(v.IsNull() ? std::nullopt : std::optional<std::string>(v.text));
        }
      }
      table.rows.push_back(std::move(values));
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

std::vector<OracleTable> ReadWithAccessReader(const std::string& path, const std::string& password) {
  access::OpenOptions options;
  options.password = password;
  const access::Database db(path, options);
  std::vector<OracleTable> tables;
  for (const std::string& name : db.TableNames()) {
    const access::TableDef def = db.Table(name);
    OracleTable table;
    table.name = name;
    for (const access::Column& c : def.columns) {
      table.columns.push_back(c.name);
      // mdb-reader returns a calculated column's stored wrapper, not its
      // value: those are checked against their expressions instead.
      table.skip.push_back(c.calculated);
    }
    access::RowCursor rows(db, def);
    while (rows.Next()) {
      OracleRow values;
      for (int i = 0; i < static_cast<int>(def.columns.size()); ++i) values.push_back(OurValue(rows, i));
      table.rows.push_back(std::move(values));
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

std::vector<std::vector<std::string>> TableTexts(const std::string& path, const std::string& table) {
  const access::Database db(path);
  access::RowCursor rows(db, db.Table(table));
  std::vector<std::vector<std::string>> out;
  while (rows.Next()) {
    std::vector<std::string> row;
    for (int i = 0; i < static_cast<int>(rows.Table().columns.size()); ++i) {
      std::string text = rows.IsNull(i) ? "\\N" : "";
      access::AppendCanonicalText(rows, i, text);
      row.push_back(text);
    }
    out.push_back(row);
  }
  return out;
}

void ExpectSameTables(const std::vector<OracleTable>& ours, const std::vector<OracleTable>& theirs,
                      const std::string& file) {
  ASSERT_EQ(ours.size(), theirs.size()) << file << ": number of tables";
  // The two list the tables in different orders.
  auto byName = [](std::vector<OracleTable> tables) {
    std::sort(tables.begin(), tables.end(), [](const OracleTable& x, const OracleTable& y) { return x.name < y.name; });
    return tables;
  };
  const std::vector<OracleTable> sortedOurs = byName(ours), sortedTheirs = byName(theirs);
  for (std::size_t t = 0; t < ours.size(); ++t) {
    const OracleTable& a = sortedOurs[t];
    const OracleTable& b = sortedTheirs[t];
    ASSERT_EQ(a.name, b.name) << file;
    ASSERT_EQ(a.columns, b.columns) << file << ", table " << a.name;
    ASSERT_EQ(a.rows.size(), b.rows.size()) << file << ", table " << a.name << ": rows";
    auto normalized = [&](const OracleTable& x) {
      std::vector<OracleRow> rows = x.rows;
      for (OracleRow& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
          if (a.skip[i] || b.skip[i]) row[i] = "(skipped)";
          // Numbers compare by value; the texts of the two sides differ.
          if (row[i] && row[i]->rfind("n:", 0) == 0) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "n:%.17g", std::strtod(row[i]->c_str() + 2, nullptr));
            row[i] = buf;
          }
        }
      }
      std::sort(rows.begin(), rows.end());
      return rows;
    };
    const std::vector<OracleRow> ra = normalized(a), rb = normalized(b);
    int differences = 0;
    for (std::size_t r = 0; r < ra.size() && differences < 10; ++r) {
      for (std::size_t i = 0; i < ra[r].size(); ++i) {
        if (!SameValue(ra[r][i], rb[r][i])) {
          ADD_FAILURE() << file << ", table " << a.name << ", column " << a.columns[i] << ": ours " << Show(ra[r][i])
                        << ", mdb-reader " << Show(rb[r][i]);
          ++differences;
        }
      }
    }
  }
}

}  // namespace tablorn::test
