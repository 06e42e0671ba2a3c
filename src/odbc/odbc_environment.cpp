// Loading the driver manager library and setting up the shared ODBC environment.
#include <dlfcn.h>

#include <memory>

#include "odbc/odbc_api.h"
#include "odbc/odbc_error.h"
#include "odbc/odbc_handle.h"

namespace tablorn {
namespace {

template <typename Fn>
bool Resolve(void* library, const char* name, Fn& target) {
  target = reinterpret_cast<Fn>(dlsym(library, name));
  return target != nullptr;
}

bool ResolveAll(void* lib, OdbcApi& api) {
  return Resolve(lib, "SQLAllocHandle", api.AllocHandle) && Resolve(lib, "SQLSetEnvAttr", api.SetEnvAttr) &&
         Resolve(lib, "SQLDriverConnect", api.DriverConnect) && Resolve(lib, "SQLSetConnectAttr", api.SetConnectAttr) &&
         Resolve(lib, "SQLPrepare", api.Prepare) && Resolve(lib, "SQLExecute", api.Execute) &&
         Resolve(lib, "SQLNumResultCols", api.NumResultCols) && Resolve(lib, "SQLDescribeCol", api.DescribeCol) &&
         Resolve(lib, "SQLColAttribute", api.ColAttribute) && Resolve(lib, "SQLFetch", api.Fetch) &&
         Resolve(lib, "SQLGetData", api.GetData) && Resolve(lib, "SQLFreeStmt", api.FreeStmt) &&
         Resolve(lib, "SQLEndTran", api.EndTran) && Resolve(lib, "SQLDisconnect", api.Disconnect) &&
         Resolve(lib, "SQLFreeHandle", api.FreeHandle) && Resolve(lib, "SQLGetDiagRec", api.GetDiagRec);
}

}  // namespace

OdbcEnvironment::OdbcEnvironment(std::initializer_list<const char*> libraries) {
  for (const char* name : libraries) {
    library_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) continue;
    if (ResolveAll(library_, api_)) break;
    dlclose(library_);
    library_ = nullptr;
  }
  if (library_ == nullptr) throw Error(kOdbcLoadFailure);
  uses_ = 1;

  SQLHANDLE env = SQL_NULL_HANDLE;
  if (api_.AllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) == SQL_ERROR) {
    // Without a handle there are no diagnostics to read.
    Unload();
    throw Error("Could not allocate ODBC Environment handle");
  }
  env_ = env;
  try {
    ODBCCheckResult(api_, api_.SetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                    SQL_HANDLE_ENV, env_, "Could not set ODBC version to 3.");
  } catch (const OdbcError&) {
    FreeOdbcHandle(api_, SQL_HANDLE_ENV, env_, FreeFailure::kIgnore);
    env_ = SQL_NULL_HENV;
    Unload();
    throw;
  }
}

OdbcEnvironment::~OdbcEnvironment() {
  // Process end: nothing is reported any more. The library itself stays
  // mapped until the process is gone: unloading it this late gains nothing,
  // and its caches would then show up as leaks.
  if (env_ != SQL_NULL_HENV) FreeOdbcHandle(api_, SQL_HANDLE_ENV, env_, FreeFailure::kIgnore);
  env_ = SQL_NULL_HENV;
  DropUse();
}

void OdbcEnvironment::DropUse() {
  if (uses_ > 0) --uses_;
}

void OdbcEnvironment::Unload() {
  if (library_ != nullptr) dlclose(library_);
  library_ = nullptr;
  uses_ = 0;
}

OdbcEnvironment& SharedOdbcEnvironment() {
  static std::unique_ptr<OdbcEnvironment> shared;
  if (!shared)
    shared = std::make_unique<OdbcEnvironment>(std::initializer_list<const char*>{"libodbc.so.2", "libodbc.so"});
  return *shared;
}

}  // namespace tablorn
