// What shows that a table's data pages do not hold all of its rows, worded for the user.
#include "access/table_damage.h"

#include <algorithm>
#include <cstdio>

namespace tablorn::access::detail {
namespace {

// What the page is instead, by its type byte.
std::string PageKindText(const DatabaseState& db, const std::uint8_t* page) {
  switch (static_cast<PageType>(page[0])) {
    case PageType::kHeader:
      // A page that was never written or was wiped reads as zeros.
      if (std::all_of(page, page + db.layout().pageSize, [](std::uint8_t b) { return b == 0; })) {
        return "empty (all its bytes are zero)";
      }
      break;
    case PageType::kData: {
      const std::uint32_t owner = Load32(page + 4);
      const CatalogEntry* other = db.TableByPage(owner);
      if (other != nullptr) return "a data page of table \"" + other->name + "\"";
      return "a data page of another table (definition page " + std::to_string(owner) + ")";
    }
    case PageType::kTableDefinition: return "a table definition page";
    case PageType::kIndexNode:
    case PageType::kIndexLeaf: return "an index page";
    case PageType::kUsageBitmap: return "a usage map page";
  }
  char type[8];
  std::snprintf(type, sizeof type, "0x%02X", page[0]);
  return std::string("a page of type ") + type;
}

}  // namespace

std::string ForeignPageText(const DatabaseState& db, const std::uint8_t* page, std::uint32_t number) {
  std::string text = "page " + std::to_string(number) + " of its usage map is " + PageKindText(db, page);
  if (page[0] != static_cast<std::uint8_t>(PageType::kData)) text += ", not one of its data pages";
  return text;
}

std::string RowCountText(std::uint32_t recorded, std::uint64_t read) {
  return "its definition records " + std::to_string(recorded) + (recorded == 1 ? " row" : " rows") +
         ", its data pages hold " + std::to_string(read);
}

}  // namespace tablorn::access::detail
