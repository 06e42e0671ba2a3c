// mkmdb: writes an Access (Jet 4) database from a text description.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "mkmdb/description.h"
#include "ulib/error.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    std::fprintf(stderr,
                 "usage: mkmdb DESCRIPTION OUTPUT.mdb\n"
                 "Writes an Access 2000-2003 database from a description file ('-' reads standard input).\n"
                 "The description format is documented in tools/mkmdb/README.md.\n");
    return argc == 2 ? 0 : 2;
  }
  const std::string input = argv[1];
  const std::string output = argv[2];
  const auto start = std::chrono::steady_clock::now();
  try {
    tablorn::mkmdb::WriteSummary summary;
    if (input == "-") {
      summary = tablorn::mkmdb::WriteDescription(std::cin, output);
    } else {
      std::ifstream in(input, std::ios::binary);
      if (!in) throw tablorn::Error("cannot open \"" + input + "\"");
      summary = tablorn::mkmdb::WriteDescription(in, output);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "mkmdb: wrote %s: %llu tables, %llu rows in %.2f s\n", output.c_str(),
                 static_cast<unsigned long long>(summary.tables), static_cast<unsigned long long>(summary.rows),
                 seconds);
  } catch (const tablorn::Error& e) {
    std::fprintf(stderr, "mkmdb: %s: %s\n", input.c_str(), e.what());
    return 1;
  }
  return 0;
}
