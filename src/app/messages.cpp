#include <cstdio>
#include <string>
#include <string_view>

#include "app/console.h"
#include "app/tablorn.h"
#include "format/format_date_time.h"
#include "ulib/names.h"

namespace tablorn {
namespace {

// Which help lines a line belongs to.
enum class Show { Always, Short, Verbose };

struct HelpLine {
  Show show;
  std::string text;
};

std::string Quoted(std::string_view head, std::string_view value) {
  std::string line(head);
  line.append("\"").append(value).append("\"");
  return line;
}

}  // namespace

std::string TTablorn::ProgramName() const { return ExtractFName(ExeName()); }

void TTablorn::WriteInfo(std::string_view message) {
  const std::string title = ProgramName() + " v" + FVersion;
  if (!message.empty()) {
    WriteLine(stderr, title);
    WriteLine(stderr, "Syntax: " + ProgramName() + " [options] (database.mdb)  (help -? more --help)");
    WriteLine(stderr, message);
    return;
  }
  if (FInfo) return;
  FInfo = true;
  if (FHelp) {
    WriteLine(stdout, title);
  } else {
    WriteLine(stderr, title + "  start:" + DateTimeToStr(Now()));
  }
}

void TTablorn::WriteHelp() {
  WriteInfo("");
  const std::string passwordMask(pPassword.size(), '*');
  const HelpLine lines[] = {
      {Show::Always, "Usage: " + ProgramName() + " [options ...] database.mdb"},
      {Show::Always, "Where options include:"},
      {Show::Short, " --help: more help"},
      {Show::Always, Quoted(" -o|--output: outputfile default stdout: ", pOutputFile)},
      {Show::Always, Quoted(" -d|--driver: odbc driver to use: ", pDriver)},
      {Show::Always, Quoted(" -c|--config: use a config file: ", FConfigFile)},
      {Show::Verbose, "   --config=filename\t[Sections]type=INSERT..."},
      {Show::Always, " -ty|--type: type of output"},
      {Show::Verbose, "   --type=TAB\tfields as text with field separator TAB"},
      {Show::Verbose, "   --type=TABHEAD\tfieldnames as row 1"},
      {Show::Verbose, "   --type=INSERT\tfields/fieldnames as SQL INSERT statements"},
      {Show::Verbose, "   --type=INSERTIGNore\tINSERT ignore statements"},
      {Show::Verbose, "   --type=INSERTDUPLicate\tINSERT ... ON DUPLICATE KEY UPDATE statements"},
      {Show::Verbose, "   --type=APPEND\tjust append your SQL statement"},
      {Show::Verbose, " -m|--mod: set number of insert rows before new sql:" + std::to_string(pMod)},
      {Show::Always, " -null|--empty-null: replace empty \"\" cols with NULL"},
      {Show::Verbose, "   --null=nr,name or -null=*"},
      {Show::Always, Quoted(" -u|--user: access database username: ", pUser)},
      {Show::Verbose, "   --user=username\ttry to connect to the database with this username"},
      {Show::Always, Quoted(" -p|--password: access database with password: ", passwordMask)},
      {Show::Verbose, "   --password=password\ttry to connect to the database with this password"},
      {Show::Always, Quoted(" -i|--file|--mdb: use this access database file: ", pMdb)},
      {Show::Verbose, "   --file=db.mdb\ttry to connect to this database, default param"},
      {Show::Always, Quoted(" --ts|--timestamp: can be accessed in sql statements with %timestamp: ", pTS)},
      {Show::Verbose, "   --timestamp=2015-12-24\tuse correct timestamp format for your database"},
      {Show::Always, ""},
      {Show::Always, " -s|--sql: the sql statement to run on the access database"},
      {Show::Verbose, "   --sql=\"SELECT * FROM Table1;\""},
      {Show::Always, " -t|--table: use this table name for the sql-export"},
      {Show::Verbose, "   --table=TABLE1"},
      {Show::Always, " -f|--fields: only export fields include in this list"},
      {Show::Verbose, "   --fields=id,nr,name,col3,col4"},
      {Show::Verbose, "   --fields=1,3-6,9,13-16"},
      {Show::Always, " -k|--keys: for ON DUPLICATE KEY UPDATE exclude these keys"},
      {Show::Verbose, "   --keys=id"},
      {Show::Always, " -l0|--length0: only export row when this field(s) have content"},
      {Show::Verbose, "   --length0=number,name"},
      {Show::Verbose, " --booleans: set fields to convert from True/False to 1/0"},
      {Show::Verbose, "***"},
      {Show::Verbose, Quoted(" --projid: set projid field to value: ", pProjId)},
      {Show::Verbose, "   --projid=123"},
      {Show::Verbose, " --nr12: set number field max length 12"},
      // A sample configuration file.
      {Show::Verbose, "###"},
      {Show::Verbose, "# CONFIG FILE FORMAT (as windows .ini file / sections unique but not used)"},
      {Show::Verbose, "#   User,Password,File,Output is \"global\", can be set on command line, prio 1"},
      {Show::Verbose, "#   Sql,Table,Fields,Keys must be defined for each table"},
      {Show::Verbose, "#"},
      {Show::Verbose, "[Config]"},
      {Show::Verbose, "User=admin"},
      {Show::Verbose, "Password=hzv"},
      {Show::Verbose, "Null=*"},
      {Show::Verbose, "File=c:\\path\\db.mdb"},
      {Show::Verbose, "Output=c:\\path\\db.sql"},
      {Show::Verbose, "[Export1]"},
      {Show::Verbose, "Type=INSERT IGNORE"},
      {Show::Verbose, "Sql=SELECT * FROM table1 inner join table2 on (table2.id=table1.id);"},
      {Show::Verbose, "Table=Table12"},
      {Show::Verbose, "Fields=id,nr,name,col2,col3,col4"},
      {Show::Verbose, "Length0=nr,name"},
      {Show::Verbose, "Keys=id"},
      {Show::Verbose, "[Export2]"},
      {Show::Verbose, "Type=INSERT DUPLICATE"},
      {Show::Verbose, "Sql=SELECT * FROM table3 WHERE timestamp>\"%timestamp\";"},
      {Show::Verbose, "Table=Table3"},
      {Show::Verbose, "Fields=id,col8,col9,col12"},
      {Show::Verbose, "Keys=id"},
  };
  for (const HelpLine& line : lines) {
    if (line.show == Show::Always || (line.show == Show::Verbose) == pVerbose) WriteLine(stdout, line.text);
  }
}

}  // namespace tablorn
