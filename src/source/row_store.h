#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tablorn {

// The stored rows of a result set: each row one run of bytes, packed into
// large blocks so that a row costs its bytes plus one pointer.
class RowStore {
 public:
  // Copies a row in; the returned pointer stays valid until Clear.
  const char* Append(const char* data, size_t size);
  void Clear();

  size_t Count() const { return rows_.size(); }
  const char* Row(size_t index) const { return rows_[index]; }
  // Bytes held by the blocks and the row index.
  size_t BytesReserved() const;

 private:
  static constexpr size_t kBlockSize = 1 << 20;

  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<size_t> blockSizes_;
  size_t used_ = 0;  // bytes used in the last block
  std::vector<const char*> rows_;
};

}  // namespace tablorn
