// The built-in Access engine as a record source: where it reads and how it runs a statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/translate.h"
#include "format/regional_settings.h"
#include "records/record_source.h"
#include "records/result_set.h"

namespace tablorn::engine {

namespace detail {
struct EngineSession;
class DirectRows;
class StatementRows;
class SystemText;
}  // namespace detail

// Where the built-in engine reads: an Access file, and its password; and
// the run's regional settings, in the system code page.
struct EngineSettings {
  std::string database;
  std::string password;
  RegionalSettings regional;
  // A statement that only reads columns of one table streams from the
  // reader without SQLite; off, every statement runs in SQLite (tests).
  bool directRead = true;
  // What the lookup indexes of joins may hold in memory; beyond it they
  // move to a temporary file.
  size_t lookupMemory = size_t{16} << 20;
  // Values for the statement's parameters, in the system code page.
  std::vector<ParameterValue> parameters = {};
};

// The built-in Access engine as a record source (the second route of
// source/record_source.h). Open reads the database
// with the built-in reader, translates the Access statement to SQLite
// (engine/translate.h) and steps through its rows, each built in the result
// set (source/result_set.h) in the kinds the translator gives, so every
// value's text comes from Field::AsString as on the ODBC route. Only the
// current row is held.
//
// Texts are in the character set of the settings' code page: the statement
// is read in it, and names and values are written in it; numbers and dates
// follow the settings. Every failure throws
// tablorn::Error with a message naming what is wrong.
class EngineRecordSource final : public RecordSource {
 public:
  explicit EngineRecordSource(EngineSettings settings);
  ~EngineRecordSource() override;
  EngineRecordSource(const EngineRecordSource&) = delete;
  EngineRecordSource& operator=(const EngineRecordSource&) = delete;

  void Open(std::string_view sql) override;
  void Close() override;

  int FieldCount() const override { return set_.FieldCount(); }
  const Field& Fields(int index) const override { return set_.Fields(index); }
  bool Eof() const override { return set_.Eof(); }
  void Next() override;
  uint64_t RowsRead() const override { return set_.RowCount(); }

  // True when the open statement streams from the reader without SQLite.
  bool ReadsDirectly() const { return direct_ != nullptr; }

 private:
  void Fetch();

  EngineSettings settings_;
  ResultSet set_;
  std::unique_ptr<detail::SystemText> text_;
  std::unique_ptr<detail::EngineSession> session_;
  // Declared after the session: a statement ends before its connection.
  std::unique_ptr<detail::StatementRows> statement_;
  std::unique_ptr<detail::DirectRows> direct_;
};

}  // namespace tablorn::engine
