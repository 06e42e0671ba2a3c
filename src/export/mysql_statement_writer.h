// The MYSQL writer: the export's Access statement translated to MySQL.
#pragma once

namespace tablorn {

struct WriterContext;

// One line: the statement of context.plan as MySQL SQL, ending in ";".
// Throws tablorn::Error with the reason where MySQL has no equivalent;
// nothing is written then.
void ExportMysqlStatement(const WriterContext& context);

}  // namespace tablorn
