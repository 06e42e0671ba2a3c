// A MariaDB server of the tests' own, and fresh databases on it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tablorn::test {

// A MariaDB server of its own on a socket in a temporary directory, stopped
// when the object goes.
class MariaDb {
 public:
  MariaDb();
  ~MariaDb();
  MariaDb(const MariaDb&) = delete;
  MariaDb& operator=(const MariaDb&) = delete;

  const std::string& error() const { return error_; }
  std::string socket() const { return dir_.File("mysqld.sock"); }
  // The command-line client on the server, in batch mode without column names.
  ProgramResult Client(std::vector<std::string> args) const;
  // `mariadb database < script` with the session in `sqlMode` and every
  // warning shown: the client stops at the first error.
  ProgramResult Load(const std::string& database, const std::string& script, const std::string& sqlMode) const;

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  std::string error_;
};

// One server for every test of the program, stopped at exit: starting one
// takes seconds.
const MariaDb& Server();

// A fresh database of that name.
void CreateDatabase(const std::string& name);

}  // namespace tablorn::test
