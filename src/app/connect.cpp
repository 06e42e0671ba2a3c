#include <memory>

#include "app/tablorn.h"
#include "source/connection.h"
#include "source/query.h"
#include "source/transaction.h"

namespace tablorn {

// Creates and configures the three objects of one export; nothing connects
// before the query is opened.
void TTablorn::Connect() {
  FConnection = std::make_unique<OdbcConnection>();
  FQuery = std::make_unique<OdbcQuery>();
  FTransaction = std::make_unique<OdbcTransaction>();
  FConnection->DriverName = pDriver;
  FConnection->Params.push_back("DBQ=" + pMdb);
  if (!pUser.empty()) {
    FConnection->Params.push_back("UID=" + pUser);
    FConnection->UserName = pUser;
  }
  if (!pPassword.empty()) FConnection->Password = pPassword;
  FConnection->Transaction = FTransaction.get();
  FQuery->Database = FConnection.get();
  FQuery->UsePrimaryKeyAsKey = false;
}

// Rolls the transaction back, frees the statement, disconnects.
void TTablorn::Disconnect() {
  FTransaction->Release();
  FTransaction.reset();
  FQuery->Release();
  FQuery.reset();
  FConnection->Release();
  FConnection.reset();
}

}  // namespace tablorn
