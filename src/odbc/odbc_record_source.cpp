// The ODBC route's steps, every failure scrubbed of the connection's secrets.
#include "odbc/odbc_record_source.h"

#include "odbc/connection.h"
#include "odbc/odbc_error.h"
#include "odbc/query.h"
#include "odbc/transaction.h"

namespace tablorn {
namespace {

OdbcConnectionSettings ConnectionSettingsOf(const OdbcSourceSettings& source) {
  OdbcConnectionSettings settings;
  settings.driverName = source.driver;
  settings.params.push_back("DBQ=" + source.database);
  if (!source.user.empty()) {
    settings.params.push_back("UID=" + source.user);
    settings.userName = source.user;
  }
  settings.password = source.password;
  return settings;
}

}  // namespace

// A driver's diagnostic may quote the connection string, password and all:
// no failure leaves this route before both are hidden.
template <typename Step>
void OdbcRecordSource::Scrubbed(Step step) {
  try {
    step();
  } catch (const OdbcError& failure) {
    throw OdbcError(connection_->Scrub(failure.what()), failure.SqlState(), failure.NativeError());
  } catch (const Error& failure) {
    throw Error(connection_->Scrub(failure.what()), failure.Kind());
  }
}

OdbcRecordSource::OdbcRecordSource(const OdbcSourceSettings& settings)
    : transaction_(std::make_unique<OdbcTransaction>()) {
  connection_ = std::make_unique<OdbcConnection>(ConnectionSettingsOf(settings), transaction_.get());
  query_ = std::make_unique<OdbcQuery>(*connection_, settings.codePage);
}

OdbcRecordSource::~OdbcRecordSource() = default;

void OdbcRecordSource::Open(std::string_view sql) {
  Scrubbed([&] {
    query_->SetSQL(sql);
    query_->Open();
  });
}

void OdbcRecordSource::Close() {
  Scrubbed([&] {
    query_->Close();
    transaction_->Release();
    query_->Release();
    connection_->Release();
  });
}

int OdbcRecordSource::FieldCount() const { return query_->FieldCount(); }

const Field& OdbcRecordSource::Fields(int index) const { return query_->Fields(index); }

bool OdbcRecordSource::Eof() const { return query_->Eof(); }

void OdbcRecordSource::Next() {
  Scrubbed([&] { query_->Next(); });
}

uint64_t OdbcRecordSource::RowsRead() const { return query_->RecordCount(); }

}  // namespace tablorn
