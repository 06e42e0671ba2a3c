// The saved queries of an Access file as MySQL views, and one statement against the file in MySQL.
#include <memory>

#include "access/saved_queries.h"
#include "engine/engine_session.h"
#include "engine/mysql_translate.h"
#include "engine/system_text.h"
#include "ulib/error.h"

namespace tablorn::engine {

MysqlStatement TranslateToMysql(const EngineSettings& settings, std::string_view accessSql) {
  detail::SystemText text(settings.regional.codePage);
  detail::EngineSession session(settings.database, settings.password, detail::InUtf8(settings.regional, text));
  const auto system = [&](const std::string& utf8) {
    std::string out;
    text.AppendToSystem(utf8, out);
    return out;
  };
  try {
    MysqlStatement m = TranslateToMysql(text.ToUtf8(accessSql), session.schema, session.regional);
    if (!m.engineError.empty()) throw Error(m.engineError);
    m.sql = system(m.sql);
    m.reason = system(m.reason);
    for (std::string& c : m.columns) c = system(c);
    return m;
  } catch (const Error& e) {
    throw Error(system(e.what()));
  }
}

std::vector<MysqlView> MysqlViews(const EngineSettings& settings) {
  detail::SystemText text(settings.regional.codePage);
  detail::EngineSession session(settings.database, settings.password, detail::InUtf8(settings.regional, text));
  std::vector<MysqlView> views;
  for (const access::SavedQueryInfo& info : access::ReadSavedQueries(session.database)) {
    MysqlView view;
    view.name = info.name;
    view.hidden = info.name.rfind("~sq_", 0) == 0;
    view.kind = access::QueryKindWord(info.kind);
    // A query of no known type is tried as a select query.
    view.selecting = info.kind == access::QueryKind::Unknown || access::ReturnsRows(info.kind);
    const SavedQuery* saved = session.schema.FindQuery(info.name);
    if (!view.selecting) {
      view.statement.reason = "it is a " + view.kind + " query; only select and union queries become views";
    } else if (saved == nullptr) {
      view.statement.reason = "its definition is missing";
    } else if (!saved->problem.empty()) {
      view.statement.reason = saved->problem;
    } else {
      try {
        view.statement = TranslateToMysql(saved->sql, session.schema, session.regional, true);
      } catch (const Error& e) {
        view.statement.reason = e.what();
      }
    }
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace tablorn::engine
