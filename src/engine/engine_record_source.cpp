// The built-in engine as a record source: reader, translation, SQLite or a bare read.
#include "engine/engine_record_source.h"

#include <sys/stat.h>

#include "engine/direct_read.h"
#include "engine/engine_session.h"
#include "engine/parser.h"
#include "engine/statement_rows.h"
#include "engine/system_text.h"
#include "engine/translator.h"
#include "ulib/error.h"

namespace tablorn::engine {
namespace {

void CheckDatabaseFile(const std::string& path) {
  struct stat st {};
  if (path.empty()) throw Error("No database file is given.");
  if (::stat(path.c_str(), &st) != 0) throw Error("The database file \"" + path + "\" does not exist.");
}

// The engine's messages name tables and columns in UTF-8.
Error InSystemText(const Error& e, detail::SystemText& text) {
  if (text.IsUtf8()) return e;
  std::string message;
  text.AppendToSystem(e.what(), message);
  return Error(message);
}

}  // namespace

EngineRecordSource::EngineRecordSource(EngineSettings settings)
    : settings_(std::move(settings)), set_(settings_.regional.codePage.mode) {}

EngineRecordSource::~EngineRecordSource() = default;

void EngineRecordSource::Open(std::string_view sql) {
  Close();
  text_ = std::make_unique<detail::SystemText>(settings_.regional.codePage);
  CheckDatabaseFile(settings_.database);
  session_ = std::make_unique<detail::EngineSession>(settings_.database, settings_.password,
                                                     detail::InUtf8(settings_.regional, *text_));
  session_->tables.memoryBudget = settings_.lookupMemory;
  try {
    const std::string statement = text_->ToUtf8(sql);
    const RegionalSettings& utf8 = session_->regional;
    // One syntax tree serves the translation and the check for a bare read.
    const auto query = detail::ParseStatement(statement, utf8.format);
    std::vector<ParameterValue> parameters;
    for (const ParameterValue& p : settings_.parameters) {
      parameters.push_back({text_->ToUtf8(p.name), text_->ToUtf8(p.value)});
    }
    const Translation translation = detail::TranslateStatement(*query, statement, session_->schema, utf8, parameters);
    detail::DescribeFields(set_, translation.columns, *text_, settings_.regional.codePage.mode);
    if (settings_.directRead && !query->selects[0].from.empty()) {
      const TableSchema* table = session_->schema.FindTable(query->selects[0].from[0]->name);
      auto read = table != nullptr ? detail::DirectReadOf(*query, *table) : std::nullopt;
      if (read) {
        direct_ = std::make_unique<detail::DirectRows>(session_->database, session_->schema.Definition(*table),
                                                       std::move(*read), translation.columns);
      }
    }
    if (!direct_) statement_ = std::make_unique<detail::StatementRows>(session_->sqlite.get(), translation);
  } catch (const Error& e) {
    throw InSystemText(e, *text_);
  }
  Fetch();
}

void EngineRecordSource::Fetch() {
  try {
    const char decimal = settings_.regional.format.DecimalSeparator;
    const bool row = direct_ ? direct_->Fill(set_, *text_, decimal) : statement_->Fill(set_, *text_, decimal);
    if (!row) set_.SetEof();
  } catch (const Error& e) {
    throw InSystemText(e, *text_);
  }
}

void EngineRecordSource::Next() {
  if (!set_.Eof()) Fetch();
}

void EngineRecordSource::Close() {
  statement_.reset();
  direct_.reset();
  session_.reset();
  set_.Clear();
}

}  // namespace tablorn::engine
