// Reading a table definition (TDEF) and describing its columns.
#include <algorithm>
#include <string>
#include <vector>

#include "access/bytes.h"
#include "access/database_state.h"
#include "access/properties.h"
#include "ulib/text.h"

namespace tablorn::access::detail {
namespace {

// A definition spans its first page and a chain of continuation pages,
// whose 8-byte headers are left out.
std::string ReadDefinitionPages(DatabaseState& db, std::uint32_t first, const std::string& what) {
  const Layout& layout = db.layout();
  const auto pageSize = static_cast<std::size_t>(layout.pageSize);
  std::string def;
  std::string page(pageSize, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(page.data());
  std::uint32_t next = first;
  // A definition with every column and index Access allows fits in a few
  // pages; a longer chain (or one that loops) is damage.
  constexpr std::uint32_t kMaxDefinitionPages = 64;
  for (std::uint32_t count = 0; next != 0; ++count) {
    if (count >= kMaxDefinitionPages || next >= db.file.PageCount()) {
      db.file.Fail(what + ": the definition's page chain is broken at page " + std::to_string(next));
    }
    db.file.ReadPages(next, 1, p);
    if (p[0] != static_cast<std::uint8_t>(PageType::kTableDefinition)) {
      db.file.Fail(what + ": page " + std::to_string(next) + " is not a table definition page");
    }
    def.append(page, def.empty() ? 0 : 8, std::string::npos);
    next = Load32(p + 4);
  }
  return def;
}

Column DescribeColumn(const Layout& layout, const std::uint8_t* e) {
  Column c;
  c.typeCode = e[0];
  c.kind = KindOfCode(e[0]);
  ColumnStorage& s = c.storage;
  s.number = Load16(e + layout.colNumberOffset);
  s.varIndex = Load16(e + layout.colVarIndexOffset);
  s.fixedOffset = Load16(e + layout.colFixedOffsetOffset);
  s.length = Load16(e + layout.colLengthOffset);
  const std::uint8_t flags = e[layout.colFlagsOffset];
  s.extFlags = layout.colExtFlagsOffset >= 0 ? e[layout.colExtFlagsOffset] : 0;
  s.fixed = (flags & kColumnFixed) != 0;
  c.autoNumber = (c.kind == ColumnKind::Long && (flags & kColumnAutoLong) != 0) ||
                 (c.kind == ColumnKind::Guid && (flags & kColumnAutoGuid) != 0);
  c.hyperlink = c.kind == ColumnKind::Memo && (flags & kColumnHyperlink) != 0;
  c.calculated = (s.extFlags & kColumnCalculated) != 0;
  const bool jet3 = layout.pageSize == kJet3Layout.pageSize;
  switch (c.kind) {
    case ColumnKind::Text: {
      int bytes = s.length - (c.calculated ? kCalculatedDataOffset + 3 : 0);
      c.size = static_cast<std::uint16_t>(std::max(0, jet3 ? bytes : bytes / 2));
      break;
    }
    case ColumnKind::Memo:
    case ColumnKind::Ole: break;
    case ColumnKind::Numeric:
      c.precision = e[layout.colMiscOffset];
      c.scale = e[layout.colMiscOffset + 1];
      c.size = 17;
      break;
    case ColumnKind::Complex:
      s.complexId = Load32(e + layout.colMiscOffset);
      c.size = 4;
      break;
    default: c.size = c.calculated ? NaturalSize(c.kind, s.length) : s.length;
  }
  if (c.kind == ColumnKind::Boolean) {
    c.size = 1;
    c.nullable = false;
  }
  return c;
}

// The index definitions after the column names, read into t.indexes.
// Indexes only describe the table: a damaged section leaves them out and
// the rows are still read.
void ReadIndexes(const std::string& def, std::size_t at, std::size_t realCount, std::size_t logicalCount, bool jet3,
                 std::size_t nameWidth, TextDecoder& decoder, TableDef& t) {
  const IndexLayout& il = jet3 ? kJet3IndexLayout : kJet4IndexLayout;
  const auto* d = reinterpret_cast<const std::uint8_t*>(def.data());
  const std::size_t realBytes = realCount * static_cast<std::size_t>(il.realSize);
  const std::size_t logicalBytes = logicalCount * static_cast<std::size_t>(il.logicalSize);
  if (realCount > def.size() || logicalCount > def.size() || at + realBytes + logicalBytes > def.size()) return;
  const std::size_t logicalAt = at + realBytes;
  std::size_t names = logicalAt + logicalBytes;
  std::vector<Index> indexes;
  for (std::size_t i = 0; i < logicalCount; ++i) {
    const std::uint8_t* e = d + logicalAt + i * static_cast<std::size_t>(il.logicalSize);
    Index x;
    x.kind = static_cast<IndexKind>(e[il.logicalTypeOffset] <= 2 ? e[il.logicalTypeOffset] : 0);
    const std::uint32_t real = Load32(e + il.logicalRealOffset);
    if (real >= realCount) return;
    x.realIndex = static_cast<int>(real);
    const std::uint8_t* r = d + at + real * static_cast<std::size_t>(il.realSize);
    const std::uint8_t flags = r[il.realFlagsOffset];
    x.unique = (flags & kIndexUnique) != 0 || x.kind == IndexKind::PrimaryKey;
    x.ignoreNulls = (flags & kIndexIgnoreNulls) != 0;
    x.required = (flags & kIndexRequired) != 0;
    for (int slot = 0; slot < kIndexColumnSlots; ++slot) {
      const std::uint8_t* c = r + il.realColumnsOffset + slot * 3;
      const std::uint16_t number = Load16(c);
      if (number == kIndexColumnUnused) continue;
      const auto found = std::find_if(t.columns.begin(), t.columns.end(),
                                      [&](const Column& col) { return col.storage.number == number; });
      if (found == t.columns.end()) return;
      x.columns.push_back({static_cast<int>(found - t.columns.begin()), c[2] != kIndexAscending});
    }
    if (names + nameWidth > def.size()) return;
    const std::size_t length = nameWidth == 1 ? d[names] : Load16(d + names);
    names += nameWidth;
    if (length > def.size() - names) return;
    decoder.DecodeUtf8(d + names, length, x.name);
    names += length;
    indexes.push_back(std::move(x));
  }
  t.indexes = std::move(indexes);
}

void ApplyResultType(Column& c, std::uint8_t code) {
  const ColumnKind kind = KindOfCode(code);
  if (kind == ColumnKind::Unknown || kind == c.kind) return;
  c.kind = kind;
  c.typeCode = code;
  c.size = NaturalSize(kind, c.size);
  c.precision = kind == ColumnKind::Numeric ? 28 : 0;
  c.scale = 0;
  if (kind == ColumnKind::Boolean) c.size = 1;
}

}  // namespace

TableDef ReadTableDef(DatabaseState& db, std::uint32_t page, const std::string& name, const CatalogEntry* entry) {
  const Layout& layout = db.layout();
  const std::string what = "table \"" + name + "\"";
  const std::string def = ReadDefinitionPages(db, page, what);
  const auto* d = reinterpret_cast<const std::uint8_t*>(def.data());
  if (def.size() < static_cast<std::size_t>(layout.tdefFirstEntryOffset)) db.file.Fail(what + ": definition too short");
  TableDef t;
  t.name = name;
  t.definitionPage = page;
  t.rowCountHint = Load32(d + layout.tdefRowCountOffset);
  t.system = entry != nullptr && IsSystemObject(*entry);
  t.storage.usageMap = Load32(d + layout.tdefUsageMapOffset);
  t.storage.varColumns = Load16(d + layout.tdefVarColumnsOffset);
  const std::size_t columns = Load16(d + layout.tdefColumnCountOffset);
  const std::size_t realIndexes = Load32(d + layout.tdefRealIndexCountOffset);
  const std::size_t entries =
      static_cast<std::size_t>(layout.tdefFirstEntryOffset) +
      std::min<std::size_t>(realIndexes, def.size()) * static_cast<std::size_t>(layout.realIndexEntrySize);
  std::size_t names = entries + columns * static_cast<std::size_t>(layout.columnEntrySize);
  if (columns == 0 || names > def.size()) db.file.Fail(what + ": the column definitions are damaged");
  const auto nameWidth = static_cast<std::size_t>(layout.nameLengthWidth);
  TextDecoder decoder(db.header.codePage, "UTF-8");
  for (std::size_t i = 0; i < columns; ++i) {
    Column c = DescribeColumn(layout, d + entries + i * static_cast<std::size_t>(layout.columnEntrySize));
    if (names + nameWidth > def.size()) db.file.Fail(what + ": the column names are damaged");
    const std::size_t length = nameWidth == 1 ? d[names] : Load16(d + names);
    names += nameWidth;
    if (length > def.size() - names) db.file.Fail(what + ": the column names are damaged");
    decoder.DecodeUtf8(d + names, length, c.name);
    names += length;
    t.columns.push_back(std::move(c));
  }
  std::stable_sort(t.columns.begin(), t.columns.end(),
                   [](const Column& a, const Column& b) { return a.storage.number < b.storage.number; });
  const bool jet3 = layout.pageSize == kJet3Layout.pageSize;
  ReadIndexes(def, names, realIndexes, Load32(d + layout.tdefIndexCountOffset), jet3, nameWidth, decoder, t);
  if (entry != nullptr && !entry->properties.empty()) {
    const auto props = ReadProperties(entry->properties, decoder);
    if (auto own = props.find(""); own != props.end()) t.validationRule = own->second.validationRule;
    for (Column& c : t.columns) {
      auto it = props.find(c.name);
      if (it == props.end()) continue;
      c.format = it->second.format;
      c.expression = it->second.expression;
      c.defaultValue = it->second.defaultValue;
      c.validationRule = it->second.validationRule;
      if (it->second.required) c.nullable = false;
      // A calculated column stores its result in the result's own type,
      // which the definition's type code does not always match.
      if (c.calculated && it->second.resultType >= 0)
        ApplyResultType(c, static_cast<std::uint8_t>(it->second.resultType));
    }
  }
  return t;
}

}  // namespace tablorn::access::detail
