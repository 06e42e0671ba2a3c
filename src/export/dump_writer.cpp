// The DUMP writer: the whole database as one MySQL script.
#include "export/dump_writer.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "access/database.h"
#include "access/relationships.h"
#include "access/row_cursor.h"
#include "access/values.h"
#include "engine/engine_record_source.h"
#include "engine/mysql_translate.h"
#include "export/dump_create_table.h"
#include "export/dump_values.h"
#include "export/dump_views.h"
#include "export/export_plan.h"
#include "export/line_sink.h"
#include "export/mysql_names.h"
#include "export/progress.h"
#include "export/writer_registry.h"
#include "format/date_time.h"
#include "format/regional_settings.h"
#include "records/record_source.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// A statement grows to `mod` rows, or to this many bytes, whichever comes
// first: a server takes packets of 16 MB by default.
constexpr size_t kMaxStatementBytes = size_t{1} << 20;

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

bool IsDumpedTable(std::string_view name) {
  return !(name.size() >= 4 && (SameTextAscii(name.substr(0, 4), "MSys") || SameTextAscii(name.substr(0, 4), "USys")));
}

// The run's regional settings, but texts in UTF-8 and Decimals with a
// point: what the script declares with SET NAMES.
RegionalSettings Utf8Settings(const RegionalSettings& regional) {
  RegionalSettings utf8 = regional;
  utf8.codePage = CodePage{TextMode::Utf8, "UTF-8"};
  utf8.format.DecimalSeparator = '.';
  return utf8;
}

std::string BracketName(const std::string& name) {
  if (name.find(']') != std::string::npos)
    throw Error("The table name \"" + name + "\" holds a \"]\"; it cannot be read");
  return "[" + name + "]";
}

class DumpScript {
 public:
  DumpScript(const WriterContext& context, const DatabaseAccess& database)
      : context_(context),
        database_(database),
        settings_{std::string(database.path), std::string(database.password), Utf8Settings(context.regional)},
        reader_(std::string(database.path), access::OpenOptions{std::string(database.password), "UTF-8"}) {}

  void Write() {
    LineSink& out = context_.out;
    if (!context_.plan.sql.empty()) Warn("DUMP writes the whole database; the statement is not used");
    out.Add("-- MySQL/MariaDB script of the Access database " + OneLine(database_.path) + ", written by tablorn");
    out.Add("SET NAMES utf8mb4;");
    out.Add("SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0;");
    // A stored AutoNumber of 0 stays 0.
    out.Add("SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE=CONCAT(@@SQL_MODE, ',NO_AUTO_VALUE_ON_ZERO');");
    for (const access::LinkedTable& linked : access::ReadLinkedTables(reader_)) {
      Warn("table \"" + linked.name + "\" is linked from " +
           (linked.source.empty() ? "another database" : linked.source) +
           "; its rows are not in this file and are not dumped");
      out.Add("-- linked table " + OneLine(linked.name) + " (" + OneLine(linked.source) + ") is not dumped");
    }
    for (const std::string& name : reader_.TableNames()) {
      if (!IsDumpedTable(name)) continue;
      dumped_.push_back(name);
      WriteTable(reader_.Table(name));
    }
    WriteForeignKeys();
    WriteViews();
    out.Add("SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS;");
    out.Add("SET SQL_MODE=@OLD_SQL_MODE;");
  }

 private:
  void Warn(const std::string& text) const {
    if (database_.warn) database_.warn(text);
  }

  std::unique_ptr<RecordSource> Open(const std::string& sql) const {
    auto source = std::make_unique<engine::EngineRecordSource>(settings_);
    source->Open(sql);
    return source;
  }

  // Which Date/Time columns hold milliseconds somewhere: they become DATETIME(3).
  std::vector<bool> FractionalSeconds(const access::TableDef& table) const {
    std::vector<bool> fractional(table.columns.size(), false);
    std::string columns;
    std::vector<size_t> dates;
    for (size_t i = 0; i < table.columns.size(); ++i) {
      if (table.columns[i].kind != access::ColumnKind::DateTime) continue;
      columns += (columns.empty() ? "" : ",") + BracketName(table.columns[i].name);
      dates.push_back(i);
    }
    if (dates.empty()) return fractional;
    const std::unique_ptr<RecordSource> source = Open("SELECT " + columns + " FROM " + BracketName(table.name));
    size_t open = dates.size();
    for (; !source->Eof() && open > 0; source->Next()) {
      for (size_t j = 0; j < dates.size(); ++j) {
        if (fractional[dates[j]]) continue;
        const FieldValue v = source->Fields(static_cast<int>(j)).Value();
        if (v.type == ValueType::kDateTime && DecodeDateTime(v.DateTime()).millisecond != 0) {
          fractional[dates[j]] = true;
          --open;
        }
      }
    }
    source->Close();
    return fractional;
  }

  void WriteTable(const access::TableDef& table) {
    LineSink& out = context_.out;
    const DumpTableSchema schema = DumpSchemaOf(table, FractionalSeconds(table));
    schemas_.push_back(schema);
    for (const std::string& warning : schema.warnings) Warn(warning);
    const std::string name = BackquoteMySqlName(table.name);
    out.Add("");
    out.Add("-- table " + OneLine(table.name));
    for (const std::string& note : schema.notes) out.Add("-- " + note);
    out.Add("DROP TABLE IF EXISTS " + name + ";");
    out.Add({schema.createTable, ";"});

    const std::unique_ptr<RecordSource> source = Open("SELECT * FROM " + BracketName(table.name));
    if (source->FieldCount() != static_cast<int>(table.columns.size())) {
      throw Error("Table \"" + table.name + "\": the reader gives " + std::to_string(source->FieldCount()) +
                  " columns of its " + std::to_string(table.columns.size()));
    }
    std::string head = "INSERT INTO " + name + " (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
      if (i) head += ',';
      head += BackquoteMySqlName(table.columns[i].name);
    }
    head += ") VALUES\r\n";
    const int32_t mod = context_.plan.rowsPerStatement;
    if (mod <= 0) throw Error("The number of rows per statement (mod) must be at least 1, not " + std::to_string(mod));
    // The engine reads a calculated Decimal as a Double, as the ODBC driver
    // does, which keeps 15 to 17 of its 28 digits: its own digits come from
    // a cursor of the reader that walks the same rows in step. (Currency
    // arrives exact.)
    std::vector<bool> ownDigits(table.columns.size(), false);
    std::unique_ptr<access::RowCursor> digits;
    for (size_t i = 0; i < table.columns.size(); ++i) {
      const access::Column& c = table.columns[i];
      ownDigits[i] = c.kind == access::ColumnKind::Numeric && c.calculated;
      if (ownDigits[i] && digits == nullptr) digits = std::make_unique<access::RowCursor>(reader_, table);
    }
    std::string pending;
    int32_t inStatement = 0;
    int columns = source->FieldCount();
    uint64_t unwritable = 0;
    for (; !source->Eof(); source->Next()) {
      context_.progress.Row();
      if (digits != nullptr && !digits->Next())
        throw Error("Table \"" + table.name + "\": its rows changed while read");
      pending += inStatement == 0 ? "(" : ",\r\n(";
      for (int i = 0; i < columns; ++i) {
        if (i) pending += ',';
        if (ownDigits[static_cast<size_t>(i)]) {
          if (digits->IsNull(i)) {
            pending += "NULL";
          } else {
            access::AppendDecimalText(pending, digits->AsDecimal(i));
          }
        } else if (!AppendDumpValue(pending, source->Fields(i).Value(), schema.columns[static_cast<size_t>(i)].value)) {
          ++unwritable;
        }
      }
      pending += ')';
      if (++inStatement >= mod || pending.size() >= kMaxStatementBytes) {
        out.Add({head, pending, ";"});
        pending.clear();
        inStatement = 0;
      }
    }
    if (inStatement > 0) out.Add({head, pending, ";"});
    source->Close();
    if (unwritable > 0) {
      Warn("table \"" + table.name + "\": " + std::to_string(unwritable) +
           " values are infinite or not a number, which MySQL cannot store; they are NULL");
    }
  }

  const DumpTableSchema* SchemaOfTable(std::string_view name, const access::TableDef** def) {
    for (size_t i = 0; i < dumped_.size(); ++i) {
      if (!SameTextAscii(dumped_[i], name)) continue;
      definitions_.push_back(reader_.Table(dumped_[i]));
      *def = &definitions_.back();
      return &schemas_[i];
    }
    return nullptr;
  }

  // Why a relationship cannot be a foreign key, or "" when it can.
  std::string ForeignKeyProblem(const access::Relationship& r) {
    if (r.columns.empty() || r.columns.size() != r.referencedColumns.size()) return "its columns do not pair up";
    const access::TableDef* child = nullptr;
    const access::TableDef* parent = nullptr;
    const DumpTableSchema* childSchema = SchemaOfTable(r.table, &child);
    const DumpTableSchema* parentSchema = SchemaOfTable(r.referencedTable, &parent);
    if (childSchema == nullptr || parentSchema == nullptr) return "a table of it is not dumped";
    std::vector<int> referenced;
    for (size_t i = 0; i < r.columns.size(); ++i) {
      const int a = child->ColumnIndex(r.columns[i]);
      const int b = parent->ColumnIndex(r.referencedColumns[i]);
      if (a < 0 || b < 0) return "a column of it is missing";
      referenced.push_back(b);
      const MySqlColumnType& ta = childSchema->columns[static_cast<size_t>(a)];
      const MySqlColumnType& tb = parentSchema->columns[static_cast<size_t>(b)];
      if (ta.blob || tb.blob)
        return "column \"" + r.columns[i] + "\" or \"" + r.referencedColumns[i] + "\" is TEXT or BLOB";
      const bool sameKind = ta.text ? tb.text : ta.name == tb.name;
      if (!sameKind)
        return "columns \"" + r.columns[i] + "\" (" + ta.name + ") and \"" + r.referencedColumns[i] + "\" (" + tb.name +
               ") differ in type";
    }
    return "";
  }

  // The saved select and union queries as views, after the tables they read.
  void WriteViews() {
    const DumpViews views = DumpViewsOf(engine::MysqlViews(settings_));
    for (const std::string& line : views.lines) context_.out.Add(line);
    for (const std::string& warning : views.warnings) Warn(warning);
  }

  void WriteForeignKeys() {
    LineSink& out = context_.out;
    std::vector<std::string> names;
    bool first = true;
    for (const access::Relationship& r : access::ReadRelationships(reader_)) {
      // Access's own relationships between its system tables stay behind.
      if (!IsDumpedTable(r.table) || !IsDumpedTable(r.referencedTable)) continue;
      if (first) {
        out.Add("");
        out.Add("-- relationships");
        first = false;
      }
      std::string columns, referenced;
      for (size_t i = 0; i < r.columns.size(); ++i) {
        columns += (i ? "," : "") + BackquoteMySqlName(r.columns[i]);
        if (i < r.referencedColumns.size()) referenced += (i ? "," : "") + BackquoteMySqlName(r.referencedColumns[i]);
      }
      const std::string what = "relationship " + OneLine(r.name) + ": " + OneLine(r.table) + " (" + OneLine(columns) +
                               ") -> " + OneLine(r.referencedTable) + " (" + OneLine(referenced) + ")";
      if (!r.Enforced()) {
        out.Add("-- " + what + ", without enforced integrity in Access: no constraint");
        continue;
      }
      const std::string problem = ForeignKeyProblem(r);
      if (!problem.empty()) {
        out.Add("-- " + what + ": no constraint, " + problem);
        Warn(what + " is no foreign key: " + problem);
        continue;
      }
      // MySQL may name the index it makes for the key after the constraint:
      // the name must be free among the table's index names too.
      std::vector<std::string> taken = names;
      const access::TableDef* childDef = nullptr;
      const DumpTableSchema* childSchema = SchemaOfTable(r.table, &childDef);
      if (childSchema != nullptr)
        taken.insert(taken.end(), childSchema->indexNames.begin(), childSchema->indexNames.end());
      const std::string name = UniqueMySqlName(r.name, taken);
      names.push_back(name);
      std::string statement = "ALTER TABLE " + BackquoteMySqlName(r.table) + " ADD CONSTRAINT " +
                              BackquoteMySqlName(name) + " FOREIGN KEY (" + columns + ") REFERENCES " +
                              BackquoteMySqlName(r.referencedTable) + " (" + referenced + ")";
      if (r.CascadesDeletes()) statement += " ON DELETE CASCADE";
      if (r.CascadesUpdates()) statement += " ON UPDATE CASCADE";
      out.Add({statement, ";"});
    }
  }

  const WriterContext& context_;
  const DatabaseAccess& database_;
  engine::EngineSettings settings_;
  access::Database reader_;
  std::vector<std::string> dumped_;
  std::vector<DumpTableSchema> schemas_;  // parallel to dumped_
  std::deque<access::TableDef> definitions_;
};

}  // namespace

void ExportDump(const WriterContext& context) {
  if (context.database == nullptr) throw Error("DUMP needs a database file");
  DumpScript(context, *context.database).Write();
}

}  // namespace tablorn
