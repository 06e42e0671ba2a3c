// Writing the header page, the catalog and every table of a new Access database.
#include "mkmdb/database_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "access/rc4.h"
#include "mkmdb/page_file.h"
#include "mkmdb/properties_block.h"
#include "mkmdb/usage_map.h"
#include "mkmdb/value_encoding.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::mkmdb {
namespace {

// Builds a database in a temporary file and renames it into place as the last step. Rows go to the
// current table as they arrive, while finished tables, relationships, queries and links stay in
// memory until the end. Starting any other object closes the current table, so indexes and column
// properties have to come while their table is still open. Finishing adds the foreign-key indexes
// first, then writes the definitions, the system tables and the catalog that points to them, and
// last the usage maps and the first two pages.
constexpr std::uint32_t kHeaderPage = 0;
constexpr std::uint32_t kGlobalMapPage = 1;
constexpr std::uint32_t kCatalogPage = access::kCatalogPage;  // where readers look for MSysObjects

// Catalog ids of the containers every database has.
constexpr std::uint32_t kRootId = 0x0F000000;
constexpr std::uint32_t kTablesId = 0x0F000001;
constexpr std::uint32_t kDatabasesId = 0x0F000002;
constexpr std::uint32_t kRelationshipsId = 0x0F000003;
// Flags is a signed 32-bit column and values are passed as text, hence the negative spelling.
constexpr const char* kSystemFlags = "-2147483646";     // 0x80000002: system table
constexpr const char* kContainerFlags = "-2147483648";  // 0x80000000
// Saved queries get object ids from here on (ids of tables are their pages).
constexpr std::uint32_t kQueryIdBase = 0x0F000100;
// Leaves 0x700 = 1792 ids for queries between the two bases.
constexpr std::uint32_t kLinkedIdBase = 0x0F000800;
// A fixed creation time keeps the output reproducible.
constexpr const char* kCreated = "2000-01-01 00:00:00";
// The same day as kCreated, counted from 1899-12-30 as Access dates are; the two have to change
// together.
constexpr double kCreatedDays = 36526.0;
// An empty property block ("MR2" and no chunks): some readers look at
// LvProp without checking for NULL.
constexpr const char* kNoProperties = "4D523200";
// MSysRelationships' grbit flags.
constexpr int kRelationDontEnforce = 0x2;
constexpr int kRelationUpdateCascade = 0x100;
constexpr int kRelationDeleteCascade = 0x1000;

std::string HexOf(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    // The cast matters where char is signed: a byte from 0x80 up would otherwise be negative and
    // index before the table. The byte 0x4D gives "4D".
    out += kDigits[static_cast<unsigned char>(c) >> 4];
    out += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

// Rows are passed by position, so this order has to match the row array in WriteRelationships.
std::vector<Column> RelationshipColumns() {
  std::vector<Column> c;
  // The columns in Access's order.
  for (const char* spec : {"szRelationship:Text(64)", "grbit:Long", "ccolumn:Long", "icolumn:Long", "szObject:Text(64)",
                           "szColumn:Text(64)", "szReferencedObject:Text(64)", "szReferencedColumn:Text(64)"}) {
    c.push_back(ParseColumnSpec(spec));
  }
  return c;
}

// Jet 4, or ACE 16 when a table needs a type that only ACE 16 knows.
Page HeaderPage(bool ace16) {
  using namespace access;
  Page p{};
  p[0] = 0x00;
  p[1] = 0x01;
  // Copies the 15 characters without the terminating zero; both names have that length.
  std::memcpy(&p[kHeaderEngineOffset], ace16 ? "Standard ACE DB" : "Standard Jet DB", 15);
  p[kHeaderVersionOffset] = ace16 ? 0x05 : 0x01;
  // The block from 0x18 is stored masked with a fixed RC4 key; inside it:
  // code page, database key (0: pages not encrypted), sort order, date.
  Store16(&p[kHeaderCodePageOffset], 1252);
  Store32(&p[kHeaderDatabaseKeyOffset], 0);
  Store16(&p[kHeaderSortOrderOffsetJet4], 0x0409);
  std::uint64_t bits;
  std::memcpy(&bits, &kCreatedDays, 8);
  // Stores the double byte by byte, lowest first, so the result does not depend on the byte order
  // of the machine.
  for (int i = 0; i < 8; ++i) p[kHeaderCreationDateOffset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  // The password field holds the password masked with the whole days of
  // the creation date; no password leaves the mask itself.
  for (int i = 0; i < kJet4Layout.passwordSize; ++i) {
    // 36526 is 0x8EAE, so the field repeats the bytes AE 8E 00 00.
    p[kHeaderPasswordOffset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(kCreatedDays) >> (8 * (i % 4)));
  }
  // Masks the block in place, so the fields inside it have to be filled in before this call.
  Rc4(kHeaderMaskKey, 4, &p[kHeaderMaskedOffset], static_cast<std::size_t>(kJet4Layout.headerMaskedSize));
  return p;
}

// A saved query's type (the Flag of its Attribute 1 row) and the object
// flags MSysObjects gives a query of that type.
std::string QueryObjectFlags(const std::vector<std::vector<std::optional<std::string>>>& rows) {
  static constexpr int kFlagsOfType[] = {0, 0, 80, 64, 48, 32, 16, 96, 112, 128};
  for (const auto& row : rows) {
    // A NULL attribute compares unequal to "1", and a NULL flag skips the row, so the search goes
    // on to the next one.
    if (row[0] == "1" && row[1]) {
      const int type = std::atoi(row[1]->c_str());
      // The type is the index into the table: type 5 gives "32". Types outside 0 to 9 give "0", as
      // does a query without a type row.
      return std::to_string(type >= 0 && type <= 9 ? kFlagsOfType[type] : 0);
    }
  }
  return "0";
}

// The order differs from that of the stored query rows, where Flag comes before Expression;
// WriteQueries swaps the two.
std::vector<Column> QueryColumns() {
  std::vector<Column> c;
  for (const char* spec :
       {"ObjectId:Long", "Attribute:Byte", "Expression:Memo", "Flag:Integer", "Name1:Text(255)", "Name2:Text(255)"}) {
    c.push_back(ParseColumnSpec(spec));
  }
  return c;
}

// The lambda in Finish fills these columns by position.
std::vector<Column> CatalogColumns() {
  std::vector<Column> c;
  for (const char* spec : {"Id:Long", "ParentId:Long", "Name:Text(128)", "Type:Integer", "DateCreate:DateTime",
                           "DateUpdate:DateTime", "Flags:Long", "LvProp:OLE"}) {
    c.push_back(ParseColumnSpec(spec));
  }
  return c;
}

}  // namespace

// path_ is declared before part_path_ and so is initialized first; part_path_ has to be built from
// the member because the parameter has been moved from by then.
DatabaseWriter::DatabaseWriter(std::string path) : path_(std::move(path)), part_path_(path_ + ".part") {
  file_ = std::make_unique<PageFile>(part_path_);
  maps_ = std::make_unique<MapStore>(*file_);
  // Reserved before any table can take pages, because these have fixed numbers although their
  // contents are written in Finish.
  file_->Allocate(3);  // header, global map, catalog definition
}

// Unless Finish ran to its end, the temporary file goes. The objects built on the page file are
// released before it, and the file itself before the removal, since some systems refuse to delete
// an open file.
DatabaseWriter::~DatabaseWriter() {
  if (!finished_) {
    table_.reset();
    maps_.reset();
    file_.reset();
    std::remove(part_path_.c_str());
  }
}

void DatabaseWriter::BeginTable(std::string name, std::vector<Column> columns) {
  if (finished_) throw Error("database already finished");
  // Moves the previous table into tables_, where CheckNewName finds it through FindTable.
  EndTable();
  CheckNewName(name);
  // One BigInt column in any table switches the whole file, and the flag stays set until
  // HeaderPage uses it. It has to be read before the columns are moved away.
  for (const Column& c : columns) ace16_ = ace16_ || c.type == ColumnType::kBigInt;
  table_ = std::make_unique<TableWriter>(*file_, *maps_, std::move(name), std::move(columns));
}

// Tables, linked tables and queries share one set of names, so a new name is compared with those
// of each group. The three system names are refused because Finish may write tables under them.
void DatabaseWriter::CheckNewName(const std::string& name) const {
  if (SameTextAscii(name, "MSysObjects") || SameTextAscii(name, "MSysQueries") ||
      SameTextAscii(name, "MSysRelationships")) {
    throw Error("name \"" + name + "\" is reserved");
  }
  const bool linked =
      std::any_of(linked_.begin(), linked_.end(), [&](const std::string& l) { return SameTextAscii(l, name); });
  if (linked || FindTable(name) != nullptr || (table_ && SameTextAscii(table_->name(), name))) {
    throw Error("two tables named \"" + name + "\"");
  }
  for (const Query& q : queries_) {
    if (SameTextAscii(q.name, name)) throw Error("a query and another object named \"" + name + "\"");
  }
}

void DatabaseWriter::AddRow(std::span<const FieldText> values) {
  if (!table_) throw Error("a row before the first table");
  table_->AddRow(values);
}

// Searches closed tables; the current one is not among them, so callers run EndTable first. The
// pointer stays valid when tables_ grows, because the vector holds the writers through unique_ptr.
TableWriter* DatabaseWriter::FindTable(const std::string& name) const {
  for (const auto& t : tables_) {
    if (SameTextAscii(t->name(), name)) return t.get();
  }
  return nullptr;
}

void DatabaseWriter::AddIndex(IndexKind kind, std::string name,
                              const std::vector<std::pair<std::string, bool>>& columns, bool unique) {
  if (!table_) throw Error("an index outside a table");
  IndexSpec spec;
  spec.name = std::move(name);
  spec.kind = kind;
  // A primary key is unique whatever the caller passed.
  spec.unique = unique || kind == IndexKind::kPrimary;
  for (const auto& [column, descending] : columns) {
    const int at = table_->ColumnIndex(column);
    if (at < 0)
      throw Error("index \"" + spec.name + "\": table \"" + table_->name() + "\" has no column \"" + column + "\"");
    // The index keeps column positions, not names, so an unknown name has to fail here.
    spec.columns.push_back({at, descending});
  }
  table_->AddIndex(std::move(spec));
}

void DatabaseWriter::SetColumnProperties(const std::string& column, bool autoNumber, bool required,
                                         std::string defaultValue, std::string validationRule) {
  if (!table_) throw Error("column properties outside a table");
  const int at = table_->ColumnIndex(column);
  if (at < 0) throw Error("table \"" + table_->name() + "\" has no column \"" + column + "\"");
  table_->SetColumnProperties(at, autoNumber, required, std::move(defaultValue), std::move(validationRule));
}

void DatabaseWriter::AddRelationship(Relationship relationship) {
  if (finished_) throw Error("database already finished");
  // Closes the current table so that a relationship may name the table just written.
  EndTable();
  const Relationship& r = relationship;
  const std::string what = "relationship \"" + r.name + "\"";
  if (r.name.empty() || r.name.size() > 64) throw Error(what + ": a name of 1 to 64 characters");
  for (const Relationship& other : relationships_) {
    if (SameTextAscii(other.name, r.name)) throw Error(what + ": two relationships of that name");
  }
  if (r.columns.empty() || r.columns.size() != r.referencedColumns.size() || r.columns.size() > 10) {
    throw Error(what + ": 1 to 10 columns on each side, as many on both");
  }
  // Runs the same checks for the foreign side and then the referenced side. Linked tables are not
  // in tables_, so a relationship that names one is refused.
  for (const auto& [table, columns] :
       {std::pair{&r.table, &r.columns}, std::pair{&r.referencedTable, &r.referencedColumns}}) {
    const TableWriter* t = FindTable(*table);
    if (t == nullptr) throw Error(what + ": no table \"" + *table + "\" before it");
    for (const std::string& c : *columns) {
      if (t->ColumnIndex(c) < 0) throw Error(what + ": table \"" + *table + "\" has no column \"" + c + "\"");
    }
  }
  relationships_.push_back(std::move(relationship));
}

void DatabaseWriter::AddLinkedTable(std::string name) {
  if (finished_) throw Error("database already finished");
  EndTable();
  CheckNewName(name);
  linked_.push_back(std::move(name));
}

// The two foreign-key indexes of every enforced relationship: the foreign
// side's named after the relationship, the primary side's ".rB", ".rD" ...
// (the names Access gives them), each naming the other.
void DatabaseWriter::WriteForeignKeys() {
  int hidden = 0;
  for (const Relationship& r : relationships_) {
    if (!r.enforced) continue;
    TableWriter* child = FindTable(r.table);
    TableWriter* parent = FindTable(r.referencedTable);
    IndexSpec foreign;
    foreign.name = r.name;
    foreign.kind = IndexKind::kForeign;
    foreign.side = 2;
    foreign.relatedPage = parent->tdef_page();
    foreign.cascadeUpdates = r.cascadeUpdates;
    foreign.cascadeDeletes = r.cascadeDeletes;
    // WriteForeignKeys relies on AddRelationship having checked the table and column names, so
    // neither the pointers nor the positions are tested again.
    for (const std::string& c : r.columns) foreign.columns.push_back({child->ColumnIndex(c), false});
    // The copy takes over the kind and the cascade flags; columns, name, side and the links are
    // then set for the primary end.
    IndexSpec primary = foreign;
    primary.columns.clear();
    for (const std::string& c : r.referencedColumns) primary.columns.push_back({parent->ColumnIndex(c), false});
    // The columns must agree in number and order: for a reference to (A, B), a unique index on (B,
    // A) or on A alone does not count.
    const bool keyed = std::any_of(parent->indexes().begin(), parent->indexes().end(), [&](const IndexSpec& x) {
      if (!x.unique || x.kind == IndexKind::kForeign || x.columns.size() != primary.columns.size()) return false;
      for (std::size_t i = 0; i < x.columns.size(); ++i) {
        if (x.columns[i].column != primary.columns[i].column) return false;
      }
      return true;
    });
    if (!keyed) {
      throw Error("relationship \"" + r.name + "\": table \"" + r.referencedTable +
                  "\" has no primary key or unique index of exactly its columns, which enforced integrity needs");
    }
    // The names Access gives the primary ends: ".rB", ".rD", ... in the
    // order the relationships were made.
    primary.name = std::string(".r") + static_cast<char>('B' + (2 * hidden++) % 26);
    primary.side = 1;
    primary.relatedPage = child->tdef_page();
    // Each index stores the number its partner will get, so both counts are taken before either is
    // added. With one index on the parent and two on the child, the new ones become 1 and 2. In a
    // self-reference on a table with one index the parent's becomes 1 and the child's 2, hence the
    // extra 1.
    const int childNumber = static_cast<int>(child->indexes().size()) + (child == parent ? 1 : 0);
    const int parentNumber = static_cast<int>(parent->indexes().size());
    foreign.relatedIndex = parentNumber;
    primary.relatedIndex = childNumber;
    // The parent's index has to go first, as the numbers for a self-reference assume that order.
    parent->AddIndex(std::move(primary));
    child->AddIndex(std::move(foreign));
  }
}

// MSysRelationships, one row per column pair; 0 when there is no relationship.
std::uint32_t DatabaseWriter::WriteRelationships() {
  if (relationships_.empty()) return 0;
  TableWriter table(*file_, *maps_, "MSysRelationships", RelationshipColumns(), true);
  for (const Relationship& r : relationships_) {
    // An enforced relationship with cascading deletes gives 0x1000, stored as "4096"; one without
    // integrity and cascades gives "2".
    int grbit = r.enforced ? 0 : kRelationDontEnforce;
    if (r.cascadeUpdates) grbit |= kRelationUpdateCascade;
    if (r.cascadeDeletes) grbit |= kRelationDeleteCascade;
    const std::string count = std::to_string(r.columns.size());
    const std::string flags = std::to_string(grbit);
    // The position counts from 0, and the name, flags and count repeat on each row of the
    // relationship.
    for (std::size_t i = 0; i < r.columns.size(); ++i) {
      const std::string position = std::to_string(i);
      const FieldText row[] = {
          r.name, flags, count, position, r.table, r.columns[i], r.referencedTable, r.referencedColumns[i]};
      table.AddRow(row);
    }
  }
  return table.Finish();
}

void DatabaseWriter::BeginQuery(std::string name) {
  if (finished_) throw Error("database already finished");
  EndTable();
  CheckNewName(name);
  queries_.push_back({std::move(name), {}, std::nullopt});
}

void DatabaseWriter::AddQueryRow(std::span<const FieldText> values) {
  if (queries_.empty() || table_) throw Error("a query row outside a query");
  if (values.size() != 5) throw Error("a query row needs 5 fields: Attribute, Flag, Expression, Name1, Name2");
  std::vector<std::optional<std::string>> row;
  // The incoming fields are views that the caller may reuse for the next line, so the text is
  // copied to last until Finish.
  for (const FieldText& v : values) row.push_back(v ? std::optional<std::string>(*v) : std::nullopt);
  queries_.back().rows.push_back(std::move(row));
}

void DatabaseWriter::SetQueryFlags(std::string flags) {
  if (queries_.empty() || table_) throw Error("#flags outside a query");
  queries_.back().flags = std::move(flags);
}

// The rows of every query in MSysQueries; each query's object id is its
// place after kQueryIdBase. Returns the table's definition page, 0 when
// there is no query.
std::uint32_t DatabaseWriter::WriteQueries() {
  if (queries_.empty()) return 0;
  TableWriter table(*file_, *maps_, "MSysQueries", QueryColumns(), true);
  for (std::size_t q = 0; q < queries_.size(); ++q) {
    // Finish computes the catalog id from the same index, which ties these rows to their query;
    // queries_ must keep its order between the two.
    const std::string id = std::to_string(kQueryIdBase + q);
    for (const auto& row : queries_[q].rows) {
      // Stored rows run Attribute, Flag, Expression, Name1, Name2, whereas the table wants
      // Expression before Flag, hence row[2] ahead of row[1].
      const FieldText values[] = {id, row[0], row[2], row[1], row[3], row[4]};
      table.AddRow(values);
    }
  }
  return table.Finish();
}

std::uint64_t DatabaseWriter::row_count() const { return table_ ? table_->row_count() : 0; }

// Ends the rows but keeps the writer, because a later relationship may still add an index. Without
// a current table it does nothing, so callers need not check.
void DatabaseWriter::EndTable() {
  if (!table_) return;
  table_->FinishRows();
  tables_.push_back(std::move(table_));
}

void DatabaseWriter::Finish() {
  if (finished_) return;
  EndTable();
  // Has to come before the definitions, which would otherwise lack the foreign-key indexes.
  WriteForeignKeys();
  for (const auto& t : tables_) t->WriteDefinition();
  // The system tables are written before the catalog because their pages go into it; 0 means the
  // table was not needed and gets no entry.
  const std::uint32_t relationships_page = WriteRelationships();
  const std::uint32_t queries_page = WriteQueries();

  // Passes the reserved page, so that the catalog's definition lands where readers look for it.
  TableWriter catalog(*file_, *maps_, "MSysObjects", CatalogColumns(), true, kCatalogPage);
  auto add = [&](std::uint32_t id, std::uint32_t parent, const std::string& name, const char* type, const char* flags,
                 const std::string& properties = kNoProperties) {
    // Id and ParentId are signed 32-bit columns, so the ids are turned into signed numbers before
    // they become text. The strings have to outlive the row array, which holds views of them.
    const std::string id_text = std::to_string(static_cast<std::int32_t>(id));
    const std::string parent_text = std::to_string(static_cast<std::int32_t>(parent));
    const FieldText row[] = {id_text, parent_text, name, type, kCreated, kCreated, flags, properties};
    catalog.AddRow(row);
  };
  add(kTablesId, kRootId, "Tables", "3", kContainerFlags);
  add(kDatabasesId, kRootId, "Databases", "3", kContainerFlags);
  add(kRelationshipsId, kRootId, "Relationships", "3", kContainerFlags);
  add(kCatalogPage, kTablesId, "MSysObjects", "1", kSystemFlags);
  for (const auto& t : tables_)
    add(t->tdef_page(), kTablesId, t->name(), "1", "0", HexOf(PropertiesBlock(t->columns())));
  if (relationships_page != 0) add(relationships_page, kTablesId, "MSysRelationships", "1", kSystemFlags);
  if (queries_page != 0) add(queries_page, kTablesId, "MSysQueries", "1", kSystemFlags);
  for (std::size_t i = 0; i < linked_.size(); ++i) {
    add(static_cast<std::uint32_t>(kLinkedIdBase + i), kTablesId, linked_[i], "6", "0");
  }
  for (std::size_t q = 0; q < queries_.size(); ++q) {
    // Flags set explicitly win over those derived from the type row.
    const std::string flags = queries_[q].flags.value_or(QueryObjectFlags(queries_[q].rows));
    add(static_cast<std::uint32_t>(kQueryIdBase + q), kTablesId, queries_[q].name, "5", flags.c_str());
  }
  catalog.Finish();
  // Comes after the last table is finished, since every table writer shares this map store.
  maps_->Flush();

  RowPage global_map;
  global_map.ResetData(0);
  file_->Write(kGlobalMapPage, global_map.Finish());
  file_->Write(kHeaderPage, HeaderPage(ace16_));
  file_->Close();
  // Closing comes first, so the rename moves a completely written file. If it fails, finished_
  // stays false and the destructor removes the temporary file.
  if (std::rename(part_path_.c_str(), path_.c_str()) != 0) {
    throw Error("cannot rename \"" + part_path_ + "\" to \"" + path_ + "\"");
  }
  finished_ = true;
}

}  // namespace tablorn::mkmdb
