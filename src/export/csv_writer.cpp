// The CSV writer: rows as comma-separated values after a line of column names.
#include "export/csv_writer.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "export/csv_field.h"
#include "export/export_plan.h"
#include "export/field_selection.h"
#include "export/hex_digits.h"
#include "export/line_sink.h"
#include "export/locale_text.h"
#include "export/mysql_date.h"
#include "export/progress.h"
#include "export/writer_registry.h"
#include "format/number_text.h"
#include "format/regional_settings.h"
#include "records/field.h"
#include "records/record_source.h"
#include "ulib/error.h"

namespace tablorn {
namespace {

// Renders the values of one export into fields, keeping its scratch buffer
// from value to value so that a row allocates nothing once it has grown.
class CsvValues {
 public:
  CsvValues(const CsvOptions& options, const RegionalSettings& regional) : options_(options), localeText_(regional) {}

  // Appends the field of a value; NULL is an empty field.
  void Append(std::string& line, const FieldValue& value, TFieldType kind) {
    scratch_.clear();
    switch (value.type) {
      case ValueType::kNull: return;
      case ValueType::kText: AppendCsvField(line, value.bytes, options_.separator); return;
      case ValueType::kEmpty: break;
      case ValueType::kBytes: AppendHexDigits(scratch_, value.bytes); break;
      case ValueType::kInteger: AppendIntToStr(scratch_, value.integer); break;
      case ValueType::kDouble: AppendFloatToStr(scratch_, value.real, '.'); break;
      case ValueType::kCurrency: AppendCurrencyText(scratch_, value.integer, '.'); break;  // all its digits
      case ValueType::kBoolean: scratch_ += value.boolean ? '1' : '0'; break;
      case ValueType::kDateTime:
        if (options_.localeDates) {
          localeText_.Append(scratch_, value, kind);
        } else {
          AppendMySqlDateTimeText(scratch_, kind, value.DateTime());
        }
        break;
    }
    // A number or a date holds the separator when it is "." or "-".
    AppendCsvField(line, scratch_, options_.separator);
  }

 private:
  const CsvOptions& options_;
  LocaleTextWriter localeText_;
  std::string scratch_;
};

}  // namespace

void ExportCsv(const WriterContext& context) {
  RecordSource& source = *context.source;
  LineSink& out = context.out;
  const ExportPlan& exportPlan = context.plan;
  const ColumnPlan plan(source, exportPlan.lists, context.regional.codePage);
  const std::string& projId = exportPlan.projId;
  const bool anyColumn = std::any_of(plan.Columns().begin(), plan.Columns().end(),
                                     [](const ColumnSelection& column) { return column.exported; });
  if (!anyColumn && projId.empty()) {
    // A line without fields is no record to a CSV reader.
    throw Error("No column to write into the CSV output: the field list \"" + exportPlan.lists.fields.Text() +
                "\" selects no column of the result that can be exported");
  }

  const char separator = exportPlan.csv.separator;
  CsvValues values(exportPlan.csv, context.regional);
  std::string line;
  // Every field after the first of its line follows a separator.
  bool lineStarted = false;
  const auto nextField = [&] {
    if (lineStarted) line += separator;
    lineStarted = true;
  };
  if (!projId.empty()) {
    nextField();
    AppendCsvField(line, "PROJID", separator);
  }
  for (const ColumnSelection& column : plan.Columns()) {
    if (!column.exported) continue;
    nextField();
    AppendCsvField(line, column.field->FieldName(), separator);
  }
  out.Add(line);
  for (; !source.Eof(); source.Next()) {
    context.progress.Row();
    // A rejected row leaves no line: an empty line would be a record.
    if (!plan.ExportRow()) continue;
    line.clear();
    lineStarted = false;
    if (!projId.empty()) {
      nextField();
      AppendCsvField(line, projId, separator);
    }
    for (const ColumnSelection& column : plan.Columns()) {
      if (!column.exported) continue;
      nextField();
      values.Append(line, column.field->Value(), column.field->DataType());
    }
    // A single NULL would leave an empty line, which readers skip or take
    // for a line without fields: it is written as the empty text.
    if (line.empty()) line = "\"\"";
    out.Add(line);
  }
}

}  // namespace tablorn
