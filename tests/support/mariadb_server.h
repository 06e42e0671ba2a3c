// A MariaDB server of a test's own, on a socket in a temporary directory.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tablorn::test {

// Started by the constructor (error() says why it did not), stopped when the
// object goes.
class MariaDb {
 public:
  MariaDb();
  ~MariaDb();
  MariaDb(const MariaDb&) = delete;
  MariaDb& operator=(const MariaDb&) = delete;

  const std::string& error() const { return error_; }
  std::string socket() const { return dir_.File("mysqld.sock"); }

  // The command-line client as root, UTF-8, batch output without column
  // names, LOAD DATA LOCAL allowed.
  ProgramResult Client(std::vector<std::string> args) const;
  // `mariadb database < script` with the session in `sqlMode` and every
  // warning shown: the client stops at the first error.
  ProgramResult Load(const std::string& database, const std::string& script, const std::string& sqlMode) const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string error_;
};

// One server for every test of a program, stopped at exit: starting one
// takes seconds.
const MariaDb& Server();

// A fresh database of that name on Server().
void CreateDatabase(const std::string& name);

// Upper-case hexadecimal digits of the bytes, as MariaDB's HEX() writes them.
std::string Hex(const std::string& bytes);

}  // namespace tablorn::test
