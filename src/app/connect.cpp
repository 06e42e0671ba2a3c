#include <memory>

#include "app/tablorn.h"
#include "source/odbc_record_source.h"

namespace tablorn {

// Every export's record source comes from here: the one place that picks
// the route its rows take.
std::unique_ptr<RecordSource> TTablorn::Connect() const {
  return std::make_unique<OdbcRecordSource>(OdbcSourceSettings{pDriver, pMdb, pUser, pPassword});
}

}  // namespace tablorn
