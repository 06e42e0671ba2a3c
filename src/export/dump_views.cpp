// The saved queries of a dumped database as CREATE VIEW statements, in the order they read each other.
#include "export/dump_views.h"

#include "export/mysql_names.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return line;
}

}  // namespace

DumpViews DumpViewsOf(const std::vector<engine::MysqlView>& views) {
  DumpViews out;
  if (views.empty()) return out;
  out.lines.push_back("");
  out.lines.push_back("-- saved queries");
  const auto refuse = [&](const engine::MysqlView& v, const std::string& reason) {
    out.lines.push_back("-- query " + OneLine(v.name) + " is no view: " + OneLine(reason));
    out.warnings.push_back("query \"" + v.name + "\" is no view: " + reason);
  };
  std::vector<const engine::MysqlView*> waiting;
  for (const engine::MysqlView& v : views) {
    if (v.hidden) {
      out.lines.push_back("-- query " + OneLine(v.name) + " is the record source of a form or report: no view");
    } else if (!v.selecting) {
      out.lines.push_back("-- query " + OneLine(v.name) + " is no view: " + OneLine(v.statement.reason));
    } else if (!v.statement.reason.empty()) {
      refuse(v, v.statement.reason);
    } else if (!engine::MysqlCanName(v.name)) {
      refuse(v, "MySQL cannot name a view so (over 64 characters, or ending in a blank)");
    } else {
      waiting.push_back(&v);
    }
  }
  // Each round writes the views whose queries are written; a view reading a
  // query that is no view waits for ever, as do views in a circle.
  std::vector<std::string> written;
  const auto isWritten = [&](const std::string& name) {
    for (const std::string& w : written) {
      if (SameTextAscii(w, name)) return true;
    }
    return false;
  };
  for (bool progress = true; progress && !waiting.empty();) {
    progress = false;
    for (auto it = waiting.begin(); it != waiting.end();) {
      const engine::MysqlView& v = **it;
      bool ready = true;
      for (const std::string& u : v.statement.uses) ready = ready && isWritten(u);
      if (!ready) {
        ++it;
        continue;
      }
      std::string columns;
      for (const std::string& c : v.statement.columns) columns += (columns.empty() ? "" : ",") + BackquoteMySqlName(c);
      out.lines.push_back("CREATE OR REPLACE VIEW " + BackquoteMySqlName(v.name) + " (" + columns + ") AS " +
                          v.statement.sql + ";");
      written.push_back(v.name);
      it = waiting.erase(it);
      progress = true;
    }
  }
  for (const engine::MysqlView* v : waiting) {
    std::string missing;
    for (const std::string& u : v->statement.uses) {
      if (!isWritten(u)) missing += (missing.empty() ? "'" : ", '") + u + "'";
    }
    refuse(*v, "it reads the query " + missing + ", which is no view");
  }
  return out;
}

}  // namespace tablorn
