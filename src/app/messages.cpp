// The banner, the error report and the help, with its sample configuration file.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/console.h"
#include "app/file_name.h"
#include "app/option_table.h"
#include "app/tablorn.h"
#include "format/format_date_time.h"

namespace tablorn {
namespace {

// The verbose help ends with a sample configuration file.
constexpr std::string_view kSampleConfig[] = {
    "###",
    "# CONFIG FILE FORMAT (as windows .ini file / sections unique but not used)",
    "#   User,Password,File,Output is \"global\", can be set on command line, prio 1",
    "#   Sql,Table,Fields,Keys must be defined for each table",
    "#",
    "[Config]",
    "User=admin",
    "Password=hzv",
    "Null=*",
    "File=c:\\path\\db.mdb",
    "Output=c:\\path\\db.sql",
    "[Export1]",
    "Type=INSERT IGNORE",
    "Sql=SELECT * FROM table1 inner join table2 on (table2.id=table1.id);",
    "Table=Table12",
    "Fields=id,nr,name,col2,col3,col4",
    "Length0=nr,name",
    "Keys=id",
    "[Export2]",
    "Type=INSERT DUPLICATE",
    "Sql=SELECT * FROM table3 WHERE timestamp>\"%timestamp\";",
    "Table=Table3",
    "Fields=id,col8,col9,col12",
    "Keys=id",
};

}  // namespace

std::string TTablorn::ProgramName() const { return ExtractFName(ExeName()); }

void TTablorn::WriteInfo(std::string_view message) {
  const std::string title = ProgramName() + " v" + std::string(kVersion);
  if (!message.empty()) {
    WriteLine(stderr, title);
    WriteLine(stderr, "Syntax: " + ProgramName() + " [options] (database.mdb)  (help -? more --help)");
    WriteLine(stderr, message);
    return;
  }
  if (bannerShown_) return;
  bannerShown_ = true;
  if (settings_.global.help) {
    WriteLine(stdout, title);
  } else {
    WriteLine(stderr, title + "  start:" + DateTimeToStr(Now(), regional_));
  }
}

void TTablorn::WriteHelp() {
  WriteInfo("");
  const bool verbose = settings_.global.pVerbose;
  WriteLine(stdout, "Usage: " + ProgramName() + " [options ...] database.mdb");
  WriteLine(stdout, "Where options include:");
  for (const std::string& line : OptionHelpLines(settings_, verbose)) WriteLine(stdout, line);
  if (!verbose) return;
  for (std::string_view line : kSampleConfig) WriteLine(stdout, line);
}

}  // namespace tablorn
