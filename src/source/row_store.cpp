#include "source/row_store.h"

#include <cstring>

namespace tablorn {

const char* RowStore::Append(const char* data, size_t size) {
  if (blocks_.empty() || blockSizes_.back() - used_ < size) {
    const size_t blockSize = size > kBlockSize ? size : kBlockSize;
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
    blockSizes_.push_back(blockSize);
    used_ = 0;
  }
  char* row = blocks_.back().get() + used_;
  if (size > 0) std::memcpy(row, data, size);
  used_ += size;
  rows_.push_back(row);
  return row;
}

void RowStore::Clear() {
  blocks_.clear();
  blockSizes_.clear();
  used_ = 0;
  rows_.clear();
  rows_.shrink_to_fit();
}

size_t RowStore::BytesReserved() const {
  size_t total = rows_.capacity() * sizeof(const char*);
  for (size_t size : blockSizes_) total += size;
  return total;
}

}  // namespace tablorn
