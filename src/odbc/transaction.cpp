// Starting the connection's transaction and rolling it back.
#include "odbc/transaction.h"

#include "odbc/connection.h"
#include "odbc/odbc_api.h"
#include "odbc/odbc_error.h"

namespace tablorn {

OdbcTransaction::~OdbcTransaction() {
  const std::shared_ptr<OdbcLink> link = link_.lock();
  if (!active_ || !link || !link->connected || !link->inTransaction) return;
  link->env->Api().EndTran(SQL_HANDLE_DBC, link->dbc, SQL_ROLLBACK);
  link->inTransaction = false;
}

bool OdbcTransaction::Active() const {
  const std::shared_ptr<OdbcLink> link = link_.lock();
  return active_ && link && link->inTransaction;
}

void OdbcTransaction::Start(OdbcConnection& connection) {
  const std::shared_ptr<OdbcLink>& link = connection.Link();
  const OdbcApi& api = link->env->Api();
  ODBCCheckResult(api,
                  api.SetConnectAttr(link->dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                     SQL_IS_UINTEGER),
                  SQL_HANDLE_DBC, link->dbc, "Could not start transaction!");
  link_ = link;
  active_ = true;
  link->inTransaction = true;
}

void OdbcTransaction::Release() {
  const std::shared_ptr<OdbcLink> link = link_.lock();
  if (!Active()) return;
  const OdbcApi& api = link->env->Api();
  ODBCCheckResult(api, api.EndTran(SQL_HANDLE_DBC, link->dbc, SQL_ROLLBACK), SQL_HANDLE_DBC, link->dbc,
                  "Could not rollback!");
  active_ = false;
  link->inTransaction = false;
}

}  // namespace tablorn
