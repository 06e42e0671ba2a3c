// The ODBC route as a record source: a connection, its transaction and one query.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "records/record_source.h"

#include "ulib/codepage.h"

namespace tablorn {

class OdbcConnection;
class OdbcQuery;
class OdbcTransaction;

// Where one export's rows come from on the ODBC route.
struct OdbcSourceSettings {
  std::string driver;    // ODBC driver name
  std::string database;  // the DBQ attribute, used unchanged
  std::string user;      // empty: no UID and no PWD
  std::string password;  // sent only together with a user
  CodePage codePage;     // the system's: what texts are delivered in
};

// The ODBC route: a connection, its transaction and one query, wired as
// every export needs them. Creating it touches no ODBC call; Open connects,
// starts the transaction (which is only ever rolled back), executes the
// statement and reads the first row; Close closes the cursor, rolls back,
// frees the statement and disconnects, reporting any failure. No failure
// message shows the connection string or the password.
class OdbcRecordSource final : public RecordSource {
 public:
  explicit OdbcRecordSource(const OdbcSourceSettings& settings);
  ~OdbcRecordSource() override;
  OdbcRecordSource(const OdbcRecordSource&) = delete;
  OdbcRecordSource& operator=(const OdbcRecordSource&) = delete;

  void Open(std::string_view sql) override;
  void Close() override;

  int FieldCount() const override;
  const Field& Fields(int index) const override;
  bool Eof() const override;
  void Next() override;
  uint64_t RowsRead() const override;

  const OdbcQuery& Query() const { return *query_; }

 private:
  template <typename Step>
  void Scrubbed(Step step);

  // Declared so that the transaction goes first and the connection last.
  std::unique_ptr<OdbcConnection> connection_;
  std::unique_ptr<OdbcQuery> query_;
  std::unique_ptr<OdbcTransaction> transaction_;
};

}  // namespace tablorn
