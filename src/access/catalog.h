// Reading the catalog (MSysObjects) of an open database.
#pragma once

#include <memory>

#include "access/database_state.h"

namespace tablorn::access::detail {

// Fills db->catalog from MSysObjects.
void ReadCatalog(const std::shared_ptr<DatabaseState>& db);

}  // namespace tablorn::access::detail
