// An ODBC connection and the handle state it shares with its transaction and query.
#pragma once

#include <sql.h>

#include <memory>
#include <string>
#include <vector>

#include "odbc/connection_string.h"

namespace tablorn {

class OdbcEnvironment;
class OdbcTransaction;

// The handle state of a connection, shared with its transaction and query
// so that whichever object goes last can still clean up safely.
struct OdbcLink {
  OdbcEnvironment* env = nullptr;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  bool inTransaction = false;
};

// What a connection connects with.
struct OdbcConnectionSettings {
  std::string driverName;
  std::string userName;
  std::string password;
  std::vector<std::string> params;  // Name=Value attribute lines
};

// An ODBC connection: settings first, connected by the first Open of a query.
class OdbcConnection {
 public:
  // Builds the connection string at once; throws Error for a value that it
  // refuses (see CreateConnectionString).
  OdbcConnection(OdbcConnectionSettings settings, OdbcTransaction* transaction);
  ~OdbcConnection();
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  bool Connected() const { return link_->connected; }
  OdbcTransaction* Transaction() const { return transaction_; }
  // Sets up the shared environment on first use, allocates the connection
  // handle and connects; does nothing when already connected.
  void Connect();
  // Disconnects and frees the connection handle; throws on failure.
  void Release();

  const std::shared_ptr<OdbcLink>& Link() const { return link_; }

  // `text` with the connection string and the password hidden.
  std::string Scrub(std::string_view text) const;

 private:
  OdbcConnectionSettings settings_;
  ConnectionString connection_;
  OdbcTransaction* transaction_;
  std::shared_ptr<OdbcLink> link_;
};

}  // namespace tablorn
