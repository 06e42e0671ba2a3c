// mkmdb: writes an Access (Jet 4) database from a text description.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "mkmdb/description.h"
#include "mkmdb/sample.h"
#include "ulib/error.h"

namespace {

// Turns the command line into one database file and reports the outcome on standard error. The
// rows come from one of three sources: the generator behind --sample, standard input for "-", or a
// named file opened in binary mode. A tablorn::Error thrown on the way ends in one message and
// exit status 1, while a wrong argument count prints the usage text and gives 2.
void Usage() {
  std::fprintf(stderr,
               "usage: mkmdb DESCRIPTION OUTPUT.mdb\n"
               "       mkmdb --sample ROWS OUTPUT.mdb\n"
               "Writes an Access 2000-2003 database from a description file ('-' reads standard input),\n"
               "or a one-table sample database of ROWS rows and ten columns for benchmarks.\n"
               "Both are documented in tools/mkmdb/README.md.\n");
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    Usage();
    return 0;
  }
  // Only three arguments select sample mode; "--sample 5" alone is read as a description named
  // "--sample" and an output named "5".
  const bool sample = args.size() == 3 && args[0] == "--sample";
  if (args.size() != 2 && !sample) {
    Usage();
    return 2;
  }
  const std::string& input = sample ? args[1] : args[0];
  const std::string& output = args.back();
  const auto start = std::chrono::steady_clock::now();
  try {
    tablorn::mkmdb::WriteSummary summary;
    if (sample) {
      std::uint64_t rows = 0;
      auto [end, ec] = std::from_chars(input.data(), input.data() + input.size(), rows);
      // from_chars stops at the first character that is no digit, so the end check is what refuses
      // "12x". An empty argument, a minus sign or a number beyond 64 bits fails through ec.
      if (ec != std::errc() || end != input.data() + input.size()) {
        throw tablorn::Error("--sample needs a row count, not \"" + input + "\"");
      }
      tablorn::mkmdb::WriteSampleDatabase(output, rows);
      summary = {1, rows};
    } else if (input == "-") {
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
    // In sample mode input is the row count, so the message then starts with that number instead
    // of a file name.
    std::fprintf(stderr, "mkmdb: %s: %s\n", input.c_str(), e.what());
    return 1;
  }
  return 0;
}
