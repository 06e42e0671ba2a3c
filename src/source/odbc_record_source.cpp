#include "source/odbc_record_source.h"

#include "source/connection.h"
#include "source/query.h"
#include "source/transaction.h"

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

OdbcRecordSource::OdbcRecordSource(const OdbcSourceSettings& settings)
    : transaction_(std::make_unique<OdbcTransaction>()) {
  connection_ = std::make_unique<OdbcConnection>(ConnectionSettingsOf(settings), transaction_.get());
  query_ = std::make_unique<OdbcQuery>(*connection_);
}

OdbcRecordSource::~OdbcRecordSource() = default;

void OdbcRecordSource::Open(std::string_view sql) {
  query_->SetSQL(sql);
  query_->Open();
}

void OdbcRecordSource::Close() {
  query_->Close();
  transaction_->Release();
  query_->Release();
  connection_->Release();
}

int OdbcRecordSource::FieldCount() const { return query_->FieldCount(); }

const Field& OdbcRecordSource::Fields(int index) const { return query_->Fields(index); }

bool OdbcRecordSource::Eof() const { return query_->Eof(); }

void OdbcRecordSource::Next() { query_->Next(); }

uint64_t OdbcRecordSource::RowsRead() const { return query_->RecordCount(); }

}  // namespace tablorn
