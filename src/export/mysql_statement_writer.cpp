// The MYSQL writer: the export's Access statement translated to MySQL.
#include "export/mysql_statement_writer.h"

#include "engine/mysql_translate.h"
#include "export/export_plan.h"
#include "export/line_sink.h"
#include "export/writer_registry.h"
#include "format/regional_settings.h"
#include "ulib/error.h"

namespace tablorn {

void ExportMysqlStatement(const WriterContext& context) {
  const engine::MysqlStatement m = engine::TranslateToMysql(context.plan.sql, context.regional.format);
  if (!m.reason.empty()) throw Error("Error: the statement has no MySQL form: " + m.reason);
  context.out.Add({m.sql, ";"});
}

}  // namespace tablorn
