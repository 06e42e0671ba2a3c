// The pages a usage map lists, and the row a row pointer names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "access/database_state.h"

namespace tablorn::access::detail {

// The pages a usage map row lists, ascending. `what` names the owner for
// messages ("table \"Kunden\"").
std::vector<std::uint32_t> ReadUsageMap(DatabaseState& db, std::uint32_t mapPointer, const std::string& what);

// The bytes of the row a pointer names, copied (definitions, maps and
// catalog values are small). Throws when the pointer leads nowhere.
std::string ReadPointedRow(DatabaseState& db, std::uint32_t pointer, const std::string& what);

}  // namespace tablorn::access::detail
