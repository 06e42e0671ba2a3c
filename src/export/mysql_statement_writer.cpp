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
  if (context.database == nullptr) throw Error("MYSQL needs a database file: the translation reads its tables");
  const engine::EngineSettings settings{std::string(context.database->path), std::string(context.database->password),
                                        context.regional};
  const engine::MysqlStatement m = engine::TranslateToMysql(settings, context.plan.sql);
  if (!m.reason.empty()) throw Error("Error: the statement has no MySQL form: " + m.reason);
  context.out.Add({m.sql, ";"});
}

}  // namespace tablorn
