// Checking an Access file's password from its header before the ODBC route connects.
#include "app/database_password.h"

#include "access/database.h"
#include "app/file_kind.h"

namespace tablorn {

void CheckDatabasePassword(const std::string& path, const std::string& password) {
  if (!IsAccessDatabaseFile(path)) return;
  access::CheckPassword(path, password);
}

}  // namespace tablorn
