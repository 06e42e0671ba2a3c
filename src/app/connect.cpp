// Picking an export's route: the built-in engine or ODBC, by the driver name.
#include "app/connect.h"

#include "app/option_table.h"
#include "app/settings.h"
#include "engine/engine_record_source.h"
#include "format/regional_settings.h"
#include "odbc/odbc_record_source.h"
#include "ulib/text.h"

namespace tablorn {

// The default driver name runs every statement in the built-in engine,
// which reads the Access file itself (and says so when the file is missing
// or no Access database); any other name takes the ODBC route. There is no
// falling back from one route to the other.
std::unique_ptr<RecordSource> Connect(const TSettings& settings, const RegionalSettings& regional) {
  const GlobalSettings& global = settings.global;
  if (SameTextAscii(global.pDriver, kDefaultDriver)) {
    return std::make_unique<engine::EngineRecordSource>(
        engine::EngineSettings{global.pMdb, global.pPassword, regional});
  }
  return std::make_unique<OdbcRecordSource>(
      OdbcSourceSettings{global.pDriver, global.pMdb, global.pUser, global.pPassword, regional.codePage});
}

}  // namespace tablorn
