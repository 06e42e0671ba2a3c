#pragma once

#include <sql.h>

#include <memory>
#include <string>
#include <vector>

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

// An ODBC connection: settings first, connected by the first Open of a query.
class OdbcConnection {
 public:
  OdbcConnection();
  ~OdbcConnection();
  OdbcConnection(const OdbcConnection&) = delete;
  OdbcConnection& operator=(const OdbcConnection&) = delete;

  std::string DriverName;
  std::string UserName;
  std::string Password;
  std::vector<std::string> Params;  // Name=Value attribute lines
  OdbcTransaction* Transaction = nullptr;

  bool Connected() const { return link_->connected; }
  // Sets up the shared environment on first use, allocates the connection
  // handle and connects; does nothing when already connected.
  void Connect();
  // Disconnects and frees the connection handle; throws on failure.
  void Release();

  const std::shared_ptr<OdbcLink>& Link() const { return link_; }

 private:
  std::shared_ptr<OdbcLink> link_;
};

}  // namespace tablorn
