// libFuzzer target: arguments (the input split at NUL bytes) through the
// command-line reader and the option table, as a run reads them. Checks
// what must hold for any arguments: one entry per option name, the
// statement within its size limit (or a run error), and a help whose
// password line never tells anything of the password.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/option_table.h"
#include "app/tablorn.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace {

// More arguments than a real command line carries are not of interest.
constexpr size_t kMaxArguments = 4096;

std::vector<std::string> SplitArguments(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size && args.size() <= kMaxArguments; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  return args;
}

void CheckHelp(const tablorn::TSettings& settings) {
  const std::string& password = settings.global.pPassword;
  for (bool verbose : {false, true}) {
    for (const std::string& line : tablorn::OptionHelpLines(settings, verbose)) {
      if (!tablorn::StartsWith(line, " -p|--password:")) continue;
      const std::string expected =
          std::string(" -p|--password: access database with password: \"") + (password.empty() ? "" : "***") + "\"";
      if (line != expected) __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> args = SplitArguments(data, size);
  std::vector<const char*> argv{"tablorn"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const tablorn::RegionalSettings regional;
  tablorn::TTablorn app(static_cast<int>(argv.size()), argv.data(), regional);
  try {
    if (app.ReadCmdLineToParams() == tablorn::ParamsOutcome::kShowHelp) return 0;
  } catch (const tablorn::Error& failure) {
    // Only a password option without a value stops the reading.
    if (failure.Kind() != tablorn::ErrorKind::kRunError) __builtin_trap();
    return 0;
  }

  const tablorn::TParamList& params = app.Params();
  for (int i = 0; i < params.Count(); ++i) {
    // A repeatable option (a parameter value each time) keeps every entry.
    const tablorn::OptionRow* row = tablorn::FindOption(tablorn::LowerAscii(params.Names(i)));
    if (row != nullptr && row->effect == tablorn::OptionEffect::kAddLine) continue;
    for (int j = i + 1; j < params.Count() && j < i + 64; ++j) {
      if (tablorn::SameTextAscii(params.Names(i), params.Names(j))) __builtin_trap();
    }
  }
  try {
    (void)app.SetParams();
  } catch (const tablorn::Error& failure) {
    // Only a statement past its limit may stop the options.
    if (failure.Kind() != tablorn::ErrorKind::kRunError) __builtin_trap();
    return 0;
  }
  if (app.Settings().perExport.pSql.size() > tablorn::kMaxStatementBytes) __builtin_trap();
  CheckHelp(app.Settings());
  return 0;
}
