// A table's index definitions as Access lays them out in the table definition.
#include "mkmdb/index_definition.h"

#include <algorithm>
#include <cstring>

#include "access/format.h"
#include "mkmdb/page_file.h"
#include "mkmdb/value_encoding.h"
#include "ulib/text.h"

namespace tablorn::mkmdb {
namespace {

// Access writes these tags at the start of every real index block and of
// every logical index entry.
constexpr std::uint32_t kRealIndexTag = 1923;
constexpr std::uint32_t kLogicalIndexTag = 1625;
// A leaf page's entries start here (Jet 4); the bytes before are its header
// and the bitmap of entry starts.
constexpr int kLeafFirstEntry = 0x1E0;

bool SameTree(const IndexSpec& a, const IndexSpec& b) {
  if (a.columns.size() != b.columns.size()) return false;
  for (std::size_t i = 0; i < a.columns.size(); ++i) {
    if (a.columns[i].column != b.columns[i].column || a.columns[i].descending != b.columns[i].descending) return false;
  }
  return true;
}

// The real index of every logical index: plain, primary and unique ones
// first, each sharing a tree with an earlier one of the same columns,
// order and uniqueness; a foreign key then takes any tree of its columns.
std::vector<std::uint32_t> RealIndexOf(const std::vector<IndexSpec>& specs, std::vector<const IndexSpec*>& trees) {
  std::vector<std::uint32_t> real(specs.size(), 0);
  const auto place = [&](std::size_t i, bool anyUniqueness) {
    for (std::size_t t = 0; t < trees.size(); ++t) {
      if (SameTree(*trees[t], specs[i]) && (anyUniqueness || trees[t]->unique == specs[i].unique)) {
        real[i] = static_cast<std::uint32_t>(t);
        return;
      }
    }
    real[i] = static_cast<std::uint32_t>(trees.size());
    trees.push_back(&specs[i]);
  };
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].kind != IndexKind::kForeign) place(i, false);
  }
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].kind == IndexKind::kForeign) place(i, true);
  }
  return real;
}

}  // namespace

std::uint32_t RealIndexCount(const std::vector<IndexSpec>& specs) {
  std::vector<const IndexSpec*> trees;
  RealIndexOf(specs, trees);
  return static_cast<std::uint32_t>(trees.size());
}

EncodedIndexes EncodeIndexes(const std::vector<IndexSpec>& specs, const std::vector<std::uint32_t>& rootPages,
                             std::uint64_t rowCount) {
  EncodedIndexes out;
  std::vector<const IndexSpec*> trees;
  const std::vector<std::uint32_t> real = RealIndexOf(specs, trees);
  out.realCount = static_cast<std::uint32_t>(trees.size());
  out.logicalCount = static_cast<std::uint32_t>(specs.size());
  const auto rows = static_cast<std::uint32_t>(std::min<std::uint64_t>(rowCount, 0xFFFFFFFFu));
  for (std::size_t t = 0; t < trees.size(); ++t) {
    Append32(out.realCounts, 0);
    Append32(out.realCounts, rows);
    Append32(out.realCounts, 0);
  }
  std::string& d = out.definitions;
  for (std::size_t t = 0; t < trees.size(); ++t) {
    Append32(d, kRealIndexTag);
    for (int slot = 0; slot < access::kIndexColumnSlots; ++slot) {
      if (slot < static_cast<int>(trees[t]->columns.size())) {
        const IndexColumn& c = trees[t]->columns[static_cast<std::size_t>(slot)];
        Append16(d, static_cast<std::uint32_t>(c.column));
        d += static_cast<char>(c.descending ? 0x00 : access::kIndexAscending);
      } else {
        Append16(d, access::kIndexColumnUnused);
        d += '\0';
      }
    }
    Append32(d, 0);  // no map of the tree's pages: the tree is one empty leaf
    Append32(d, t < rootPages.size() ? rootPages[t] : 0);
    d += static_cast<char>(trees[t]->unique || trees[t]->kind == IndexKind::kPrimary ? access::kIndexUnique : 0);
    d.append(9, '\0');
  }
  // Entries sorted by name, letter case aside; each keeps its number.
  std::vector<std::size_t> order(specs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return LowerAscii(specs[a].name) < LowerAscii(specs[b].name); });
  for (const std::size_t i : order) {
    const IndexSpec& s = specs[i];
    const bool foreign = s.kind == IndexKind::kForeign;
    Append32(d, kLogicalIndexTag);
    Append32(d, static_cast<std::uint32_t>(i));
    Append32(d, real[i]);
    d += static_cast<char>(foreign ? s.side : 0);
    Append32(d, static_cast<std::uint32_t>(foreign ? s.relatedIndex : -1));
    Append32(d, foreign ? s.relatedPage : 0);
    // Access writes 4 into both cascade bytes of an index that is no foreign key.
    d += static_cast<char>(foreign ? (s.cascadeUpdates ? 1 : 0) : 4);
    d += static_cast<char>(foreign ? (s.cascadeDeletes ? 1 : 0) : 4);
    d += static_cast<char>(s.kind);
    Append32(d, 0);
  }
  std::string name;
  for (const std::size_t i : order) {
    name.clear();
    AppendUtf16(specs[i].name, name);
    Append16(d, static_cast<std::uint32_t>(name.size()));
    d += name;
  }
  return out;
}

void FillEmptyLeaf(std::uint8_t* page, std::uint32_t tdefPage) {
  std::memset(page, 0, static_cast<std::size_t>(kPageSize));
  page[0] = static_cast<std::uint8_t>(access::PageType::kIndexLeaf);
  page[1] = 0x01;
  Store16(page + 2, static_cast<std::uint32_t>(kPageSize - kLeafFirstEntry));
  Store32(page + 4, tdefPage);
}

}  // namespace tablorn::mkmdb
