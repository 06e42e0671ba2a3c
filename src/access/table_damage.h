// What shows that a table's data pages do not hold all of its rows, worded for the user.
#pragma once

#include <cstdint>
#include <string>

#include "access/bytes.h"
#include "access/database_state.h"

namespace tablorn::access::detail {

// True when the page is a data page of the table whose definition starts
// on `definitionPage`.
inline bool IsDataPageOf(const std::uint8_t* page, std::uint32_t definitionPage) {
  return page[0] == static_cast<std::uint8_t>(PageType::kData) && Load32(page + 4) == definitionPage;
}

// Why page `number` of a table's usage map, read into `page`, is not one
// of its data pages: "page 12 of its usage map is an index page, not one
// of its data pages" and the like.
std::string ForeignPageText(const DatabaseState& db, const std::uint8_t* page, std::uint32_t number);

// "its definition records 183 rows, its data pages hold 140".
std::string RowCountText(std::uint32_t recorded, std::uint64_t read);

}  // namespace tablorn::access::detail
