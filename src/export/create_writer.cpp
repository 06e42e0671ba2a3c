// The CREATE writer: the CREATE TABLE statement of an export's result set.
#include "export/create_writer.h"

#include <string>
#include <vector>

#include "export/export_plan.h"
#include "export/field_selection.h"
#include "export/line_sink.h"
#include "export/mysql_names.h"
#include "export/result_column_types.h"
#include "export/writer_registry.h"
#include "format/regional_settings.h"
#include "records/record_source.h"
#include "ulib/error.h"

namespace tablorn {
namespace {

// VARCHARs of more bytes than this together pass InnoDB's row limit; the
// table then holds its texts as LONGTEXT.
constexpr int kMaxInlineVarcharBytes = 7000;
// MySQL takes a LONGTEXT column into a key only with a prefix length; 255 characters of utf8mb4
// are at most 1,020 bytes.
constexpr int kKeyPrefixCharacters = 255;

}  // namespace

// Collects the exported columns, names and types them, then joins one text line per column.
// `columns`, `names`, `identifiers` and `types` run in parallel, so a column must enter or leave
// all of them together. `columns` points into `plan`, which has to outlive it.
void ExportCreate(const WriterContext& context) {
  const ExportPlan& exportPlan = context.plan;
  const ColumnPlan plan(*context.source, exportPlan.lists, context.regional.codePage);
  std::vector<const ColumnSelection*> columns;
  std::vector<std::string> names;
  for (const ColumnSelection& column : plan.Columns()) {
    if (!column.exported) continue;
    columns.push_back(&column);
    names.push_back(column.field->FieldName());
  }
  if (columns.empty()) {
    throw Error("No column to create in table " + exportPlan.table + ": the field list \"" +
                exportPlan.lists.fields.Text() + "\" selects no column of the result that can be exported");
  }
  // The table gets a projid column of its own, so that name is passed on as already in use before
  // the result columns are named.
  std::vector<std::string> taken;
  if (!exportPlan.projId.empty()) taken.emplace_back("projid");
  const std::vector<std::string> identifiers =
      MySqlColumnList(names, exportPlan.names, context.regional.codePage, taken);

  std::vector<ResultColumnType> types;
  int varcharBytes = 0;
  for (const ColumnSelection* column : columns) {
    types.push_back(MySqlTypeOfField(*column->field));
    // Four bytes a character, the most utf8mb4 needs: seven VARCHAR fields of size 250 make
    // exactly 7,000 bytes and stay as they are, seven of 255 make 7,140 and do not.
    if (types.back().name.rfind("VARCHAR", 0) == 0) varcharBytes += 4 * column->field->Size();
  }
  if (varcharBytes > kMaxInlineVarcharBytes) {
    for (ResultColumnType& type : types) {
      // The true marks the type as a blob, which makes the key loop below add the prefix length.
      if (type.name.rfind("VARCHAR", 0) == 0) type = {"LONGTEXT", true};
    }
  }

  std::vector<std::string> lines;
  if (!exportPlan.projId.empty()) lines.emplace_back("  projid VARCHAR(64)");
  std::string key;
  for (size_t i = 0; i < columns.size(); ++i) {
    lines.push_back("  " + identifiers[i] + " " + types[i].name);
    if (!columns[i]->key) continue;
    if (!key.empty()) key += ',';
    key += identifiers[i];
    if (types[i].blob) key += "(" + std::to_string(kKeyPrefixCharacters) + ")";
  }
  if (!key.empty()) lines.push_back("  PRIMARY KEY (" + key + ")");
  std::string statement = "CREATE TABLE IF NOT EXISTS " + MySqlTableName(exportPlan.table) + " (\r\n";
  // The last line gets no comma, since MySQL refuses one before the closing parenthesis.
  for (size_t i = 0; i < lines.size(); ++i) statement += lines[i] + (i + 1 < lines.size() ? ",\r\n" : "\r\n");
  statement += ") DEFAULT CHARSET=utf8mb4;";
  context.out.Add(statement);
}

}  // namespace tablorn
