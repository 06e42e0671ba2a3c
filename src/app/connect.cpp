// Picking an export's route: the built-in engine or ODBC, by the driver name.
#include "app/connect.h"

#include "app/console.h"
#include "app/database_password.h"
#include "app/option_table.h"
#include "app/settings.h"
#include "engine/engine_record_source.h"
#include "format/regional_settings.h"
#include "odbc/odbc_record_source.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// The --param lines: each "name=value", split at the first "=".
std::vector<engine::ParameterValue> ParameterValues(std::string_view lines) {
  std::vector<engine::ParameterValue> values;
  while (!lines.empty()) {
    const size_t end = lines.find('\n');
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line.substr(0, equals)).empty()) {
      throw Error("The parameter value \"" + std::string(line) +
                  "\" names no parameter; give it as --param=\"name=value\"");
    }
    values.push_back({std::string(Trim(line.substr(0, equals))), std::string(line.substr(equals + 1))});
  }
  return values;
}

}  // namespace

// The default driver name runs every statement in the built-in engine,
// which reads the Access file itself (and says so when the file is missing
// or no Access database); any other name takes the ODBC route. There is no
// falling back from one route to the other.
std::unique_ptr<RecordSource> Connect(const TSettings& settings, const RegionalSettings& regional) {
  const GlobalSettings& global = settings.global;
  if (SameTextAscii(global.pDriver, kDefaultDriver)) {
    engine::EngineSettings engineSettings;
    engineSettings.database = global.pMdb;
    engineSettings.password = global.pPassword;
    engineSettings.regional = regional;
    engineSettings.parameters = ParameterValues(settings.perExport.pParams);
    return std::make_unique<engine::EngineRecordSource>(std::move(engineSettings));
  }
  // The driver takes no values for the statement's parameters: say so
  // rather than let them go unused.
  if (!settings.perExport.pParams.empty()) {
    WriteWarning("option \"param\" ignored: parameter values reach only the built-in engine, not the ODBC driver \"" +
                 global.pDriver + "\"");
  }
  // The same password rules on both routes.
  CheckDatabasePassword(global.pMdb, global.pPassword);
  return std::make_unique<OdbcRecordSource>(
      OdbcSourceSettings{global.pDriver, global.pMdb, global.pUser, global.pPassword, regional.codePage});
}

}  // namespace tablorn
