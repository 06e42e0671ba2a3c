// The known names closest to a mistyped one.
#include "app/nearest_name.h"

#include <algorithm>

#include "ulib/text.h"

namespace tablorn {

size_t EditDistance(std::string_view a, std::string_view b) {
  // Three rows of the table: two back for a swap, one back, the current.
  std::vector<size_t> twoBack(b.size() + 1);
  std::vector<size_t> previous(b.size() + 1);
  std::vector<size_t> current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = LowerAscii(a[i - 1]) == LowerAscii(b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      if (i > 1 && j > 1 && LowerAscii(a[i - 1]) == LowerAscii(b[j - 2]) &&
          LowerAscii(a[i - 2]) == LowerAscii(b[j - 1])) {
        current[j] = std::min(current[j], twoBack[j - 2] + 1);
      }
    }
    std::swap(twoBack, previous);
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::vector<std::string_view> NearestNames(std::string_view name, std::span<const std::string_view> known) {
  const size_t allowed = name.size() < 3 ? 0 : name.size() <= 5 ? 1 : 2;
  std::vector<std::string_view> nearest;
  if (allowed == 0) return nearest;
  size_t best = allowed + 1;
  for (std::string_view candidate : known) {
    // A length apart by more than the allowance is that many edits at least.
    const size_t gap = candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
    if (gap > allowed) continue;
    const size_t distance = EditDistance(name, candidate);
    if (distance > allowed || distance > best) continue;
    if (distance < best) nearest.clear();
    best = distance;
    nearest.push_back(candidate);
  }
  return nearest;
}

}  // namespace tablorn
