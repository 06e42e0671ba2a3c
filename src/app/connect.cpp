#include "app/connect.h"

#include "app/settings.h"
#include "source/odbc_record_source.h"

namespace tablorn {

std::unique_ptr<RecordSource> Connect(const TSettings& settings) {
  const GlobalSettings& global = settings.global;
  return std::make_unique<OdbcRecordSource>(
      OdbcSourceSettings{global.pDriver, global.pMdb, global.pUser, global.pPassword});
}

}  // namespace tablorn
