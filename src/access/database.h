// An Access database opened read-only: its format, code page, tables and their definitions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "access/column.h"

namespace tablorn::access {

namespace detail {
struct DatabaseState;
}

// The file format version, from the header page.
enum class FileFormat { Jet3, Jet4, Ace12, Ace14, Ace15, Ace16, Ace17 };

struct OpenOptions {
  // The database password (Jet 3 and Jet 4). A file with a password opens
  // only when this matches.
  std::string password;
  // The character set text values are delivered in (an iconv name). Text is
  // decoded to UTF-8 and converted only when this names something else;
  // characters the set lacks are transliterated or become "?". Table and
  // column names are always UTF-8.
  std::string textCharset = "UTF-8";
};

// An Access database (.mdb, .accdb) opened read-only. It never writes,
// creates no lock file and takes no lock. Every failure throws
// tablorn::Error whose message names the file and what is wrong.
//
//   access::Database db("/data/shop.mdb");
//   for (const std::string& name : db.TableNames()) {
//     access::TableDef table = db.Table(name);
//     access::RowCursor rows(db, table);
//     while (rows.Next()) { ... rows.AsText(0) ... }
//   }
class Database {
 public:
  // Throws for an unknown textCharset too.
  explicit Database(const std::string& path, const OpenOptions& options = {});
  ~Database();
  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;

  const std::string& Path() const;
  FileFormat Format() const;
  // The code page of Jet 3 text (1252 ...); Jet 4 and ACE store Unicode.
  int CodePage() const;

  // The user tables in catalog order; with includeSystem also the system
  // tables (MSys...). Linked tables are not listed.
  std::vector<std::string> TableNames(bool includeSystem = false) const;
  // True when a local table (user or system) has this name.
  bool HasTable(std::string_view name) const;
  // A table's definition: exact name first, then ignoring the case of A to
  // Z. Throws when there is no such local table.
  TableDef Table(std::string_view name) const;

  const std::shared_ptr<detail::DatabaseState>& State() const { return state_; }

 private:
  std::shared_ptr<detail::DatabaseState> state_;
};

// Checks the password of the Access file at `path` against its header
// alone (no catalog read); throws tablorn::Error as Database does for a
// wrong password or a file that is no Access database.
void CheckPassword(const std::string& path, const std::string& password);

}  // namespace tablorn::access
