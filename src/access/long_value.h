// Memo and OLE values read from their 12-byte reference in the row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "access/database_state.h"

namespace tablorn::access::detail {

// Assembles memo and OLE values (and other values kept as long values)
// from their 12-byte reference in the row: inline, one row on a
// long-value page, or a chain of such rows.
// Names the value being read, for messages only (built on failure).
struct ValuePlace {
  const std::string* table;
  const std::string* column;
  std::uint64_t row;
};
std::string Describe(const ValuePlace& place);

class LongValueReader {
 public:
  explicit LongValueReader(DatabaseState& db);

  // Replaces `out` with the value's bytes. Throws, naming `what`, when the
  // reference or the chain is damaged.
  void Read(const std::uint8_t* ref, std::uint32_t size, std::string& out, const ValuePlace& place);

 private:
  // The row a pointer names on a long-value page.
  void Row(std::uint32_t pointer, const std::uint8_t*& data, std::uint32_t& size, const ValuePlace& place);
  [[noreturn]] void Fail(const ValuePlace& place, const std::string& what) const;

  DatabaseState& db_;
  std::vector<std::uint8_t> page_;
  std::uint32_t pageNumber_ = 0;  // 0: nothing loaded
};

}  // namespace tablorn::access::detail
