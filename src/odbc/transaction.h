// The transaction of a connection, never committed.
#pragma once

#include <memory>

namespace tablorn {

class OdbcConnection;
struct OdbcLink;

// The transaction of a connection. It is started by the query's Open and
// only ever ends by rollback: nothing is committed.
class OdbcTransaction {
 public:
  OdbcTransaction() = default;
  ~OdbcTransaction();
  OdbcTransaction(const OdbcTransaction&) = delete;
  OdbcTransaction& operator=(const OdbcTransaction&) = delete;

  bool Active() const;
  // Switches the connection to manual commit.
  void Start(OdbcConnection& connection);
  // Rolls an active transaction back; throws on failure.
  void Release();

 private:
  std::weak_ptr<OdbcLink> link_;
  bool active_ = false;
};

}  // namespace tablorn
