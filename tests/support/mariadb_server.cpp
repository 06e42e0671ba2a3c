// A MariaDB server of a test's own, on a socket in a temporary directory.
#include "support/mariadb_server.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

extern char** environ;

namespace tablorn::test {

MariaDb::MariaDb() {
  const std::string data = dir_.File("data");
  // Temporary tables of its own: servers of tests running side by side
  // must not meet in /tmp.
  const std::string tmp = dir_.File("tmp");
  std::filesystem::create_directory(tmp);
  const std::string user = ::getpwuid(::geteuid())->pw_name;
  const ProgramResult init = RunProgram("/usr/bin/mariadb-install-db",
                                        {"--no-defaults", "--datadir=" + data, "--tmpdir=" + tmp, "--user=" + user,
                                         "--auth-root-authentication-method=normal", "--skip-test-db"});
  if (init.exitCode != 0) {
    error_ = "mariadb-install-db failed: " + init.err;
    return;
  }
  std::vector<std::string> args = {"/usr/sbin/mariadbd",
                                   "--no-defaults",
                                   "--datadir=" + data,
                                   "--tmpdir=" + tmp,
                                   "--socket=" + socket(),
                                   "--skip-networking",
                                   "--user=" + user,
                                   "--pid-file=" + dir_.File("pid"),
                                   "--log-error=" + dir_.File("error.log")};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    error_ = "cannot start mariadbd";
    return;
  }
  for (int i = 0; i < 300; ++i) {
    if (Client({"-e", "SELECT 1"}).exitCode == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  error_ = "mariadbd did not answer: " + ReadFile(dir_.File("error.log"));
}

MariaDb::~MariaDb() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status;
  ::waitpid(pid_, &status, 0);
}

ProgramResult MariaDb::Client(std::vector<std::string> args) const {
  args.insert(args.begin(), {"--no-defaults", "--socket=" + socket(), "--user=root", "--default-character-set=utf8mb4",
                             "--batch", "--skip-column-names", "--local-infile=1"});
  return RunProgram("/usr/bin/mariadb", args);
}

ProgramResult MariaDb::Load(const std::string& database, const std::string& script, const std::string& sqlMode) const {
  const auto quoted = [](const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  };
  const std::string command = "exec /usr/bin/mariadb --no-defaults --socket=" + quoted(socket()) +
                              " --user=root --default-character-set=utf8mb4 --batch --show-warnings " +
                              quoted("--init-command=SET SESSION sql_mode='" + sqlMode + "'") + " " + quoted(database) +
                              " < " + quoted(script);
  return RunProgram("/bin/sh", {"-c", command});
}

const MariaDb& Server() {
  static const MariaDb server;
  return server;
}

void CreateDatabase(const std::string& name) {
  ASSERT_EQ(Server().error(), "");
  const ProgramResult r = Server().Client({"-e", "DROP DATABASE IF EXISTS " + name + "; CREATE DATABASE " + name});
  ASSERT_EQ(r.exitCode, 0) << r.err;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    out += digits;
  }
  return out;
}

}  // namespace tablorn::test
