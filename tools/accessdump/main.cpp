// accessdump: tries the built-in Access reader on its own.
//
//   accessdump [--password=PW] [--system] FILE            list the tables
//   accessdump [--password=PW] FILE --columns TABLE        describe a table
//   accessdump [--password=PW] FILE TABLE                  dump a table as TAB
#include <cstdio>
#include <string>
#include <vector>

#include "access/database.h"
#include "dump.h"
#include "ulib/error.h"

namespace {

// Parses the command line into one file, an optional table and a few switches, then opens the
// database and hands it to one of three printers: one name lists the tables, two names dump a
// table, or describe it when the columns switch is set. The exit status is 0 on success or help, 1
// when reading or writing throws, and 2 for a wrong call.
int Usage() {
  std::fprintf(stderr,
               "usage: accessdump [--password=PW] [--system] FILE          list the tables\n"
               "       accessdump [--password=PW] FILE --columns TABLE      describe a table's columns\n"
               "       accessdump [--password=PW] FILE TABLE                dump a table as TAB\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tablorn::access::OpenOptions options;
  bool system = false;
  bool columns = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--password=", 0) == 0) {
      options.password = arg.substr(11);
    } else if (arg == "--system") {
      system = true;
    } else if (arg == "--columns") {
      // A bare switch: the table is the second plain argument, so the switch may stand anywhere on
      // the line.
      columns = true;
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else {
      args.push_back(arg);
    }
  }
  if (args.empty() || args.size() > 2 || (columns && args.size() != 2)) return Usage();
  try {
    const tablorn::access::Database db(args[0], options);
    if (args.size() == 1) {
      tablorn::accessdump::ListTables(db, system, stdout);
    } else if (columns) {
      tablorn::accessdump::DescribeTable(db, args[1], stdout);
    } else {
      tablorn::accessdump::DumpTable(db, args[1], stdout);
    }
    // Flushing here brings out write errors still held back by buffering, so a full disk ends with
    // status 1.
    if (std::fflush(stdout) != 0) throw tablorn::Error("cannot write the output");
  } catch (const tablorn::Error& e) {
    std::fprintf(stderr, "accessdump: %s\n", e.what());
    return 1;
  }
  return 0;
}
