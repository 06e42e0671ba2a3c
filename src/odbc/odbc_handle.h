// Freeing an ODBC handle, with its failure reported or ignored.
#pragma once

#include <sql.h>

namespace tablorn {

struct OdbcApi;

// Whether a failure to free a handle is reported.
enum class FreeFailure { kIgnore, kReport };

// Frees an ODBC handle. With kReport a result of SQL_ERROR throws OdbcError
// ("Could not free ODBC Connection handle." and the like, with the handle's
// diagnostics); every other result counts as freed. kIgnore is for cleanup
// on a path that is already failing or ending.
void FreeOdbcHandle(const OdbcApi& api, SQLSMALLINT type, SQLHANDLE handle, FreeFailure failure);

}  // namespace tablorn
