// Connecting to a driver and releasing the connection.
#include "odbc/connection.h"

#include "odbc/connection_string.h"
#include "odbc/odbc_api.h"
#include "odbc/odbc_error.h"
#include "odbc/odbc_handle.h"

namespace tablorn {

// The connection text is built from settings_ and not from the moved-from parameter, so settings_
// must be declared before connection_.
OdbcConnection::OdbcConnection(OdbcConnectionSettings settings, OdbcTransaction* transaction)
    : settings_(std::move(settings)),
      connection_(
          CreateConnectionString(settings_.driverName, settings_.userName, settings_.password, settings_.params)),
      transaction_(transaction),
      link_(std::make_shared<OdbcLink>()) {}

std::string OdbcConnection::Scrub(std::string_view text) const {
  return ScrubConnectionSecrets(text, connection_, settings_.password);
}

// The order matters: ODBC refuses to disconnect while a transaction is open, and to free a handle
// that is still connected. The link is shared, so its fields are reset for whoever still holds it.
OdbcConnection::~OdbcConnection() {
  // Whatever was not released goes silently.
  OdbcLink& link = *link_;
  if (link.dbc == SQL_NULL_HDBC) return;
  const OdbcApi& api = link.env->Api();
  if (link.inTransaction) api.EndTran(SQL_HANDLE_DBC, link.dbc, SQL_ROLLBACK);
  if (link.connected) api.Disconnect(link.dbc);
  FreeOdbcHandle(api, SQL_HANDLE_DBC, link.dbc, FreeFailure::kIgnore);
  link.dbc = SQL_NULL_HDBC;
  link.connected = false;
  link.inTransaction = false;
  link.env->DropUse();
}

// Does nothing when already connected. The link is filled in only after the driver accepts, so a
// failed attempt leaves it as it was.
void OdbcConnection::Connect() {
  OdbcLink& link = *link_;
  if (link.connected) return;
  OdbcEnvironment& env = SharedOdbcEnvironment();
  const OdbcApi& api = env.Api();

  SQLHANDLE dbc = SQL_NULL_HANDLE;
  ODBCCheckResult(api, api.AllocHandle(SQL_HANDLE_DBC, env.Handle(), &dbc), SQL_HANDLE_ENV, env.Handle(),
                  "Could not allocate ODBC Connection handle.");

  const ConnectionString& connection = connection_;
  SQLCHAR out[1024] = {};
  SQLSMALLINT outLength = 0;
  // The text is passed NUL-terminated as well: some drivers search it as a C string.
  const auto length = connection.text.size() <= 32767 ? static_cast<SQLSMALLINT>(connection.text.size())
                                                      : static_cast<SQLSMALLINT>(SQL_NTS);
  const SQLRETURN rc =
      api.DriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connection.text.c_str())), length,
                        out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
  try {
    // The message gets connection.safe, not the text sent to the driver. The check comes before
    // the handle is freed, because the driver's diagnostics are read from that handle.
    ODBCCheckResult(api, rc, SQL_HANDLE_DBC, dbc, "Could not connect with connection string \"%s\".",
                    {connection.safe});
  } catch (const OdbcError&) {
    // A failure to free the handle goes on in place of the connect failure.
    FreeOdbcHandle(api, SQL_HANDLE_DBC, dbc, FreeFailure::kReport);
    throw;
  }
  // Counted only for a successful connection; Release or the destructor takes the use back once.
  env.AddUse();
  link.env = &env;
  link.dbc = dbc;
  link.connected = true;
}

// Unlike the destructor, this reports failures. If disconnecting fails, the link keeps its handle
// and state, so the call can be repeated.
void OdbcConnection::Release() {
  OdbcLink& link = *link_;
  if (link.dbc == SQL_NULL_HDBC) return;
  const OdbcApi& api = link.env->Api();
  if (link.connected) {
    ODBCCheckResult(api, api.Disconnect(link.dbc), SQL_HANDLE_DBC, link.dbc, "Could not disconnect.");
    // Cleared before the handle is freed, so that after a failure there a second call goes
    // straight to freeing instead of disconnecting again.
    link.connected = false;
    link.inTransaction = false;
  }
  FreeOdbcHandle(api, SQL_HANDLE_DBC, link.dbc, FreeFailure::kReport);
  // The null handle makes a later Release or the destructor return early, so the environment's use
  // is not dropped twice.
  link.dbc = SQL_NULL_HDBC;
  link.env->DropUse();
}

}  // namespace tablorn
