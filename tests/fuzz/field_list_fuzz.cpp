// libFuzzer target: field lists against the literal reference. The
// reference follows the documented text algorithm word for word: every ".."
// and then every "-" is written out into the list text, one mark at a
// time, and membership is a substring search for "," + value + ",". The
// library parses a list once and decides ranges arithmetically; for every
// list and field both must agree.
//
// Input: a mode byte (bit 0: single-byte code page instead of UTF-8), then
// the list, a NUL byte, and the field name.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "export/field_list.h"
#include "export/names.h"
#include "ulib/codepage.h"

namespace {

// The reference rewrites the text once per mark: longer lists, or lists
// that write out more, are only run through the library.
constexpr size_t kMaxReferenceList = 2048;
constexpr size_t kMaxReferenceText = 1 << 16;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

int64_t BoundOf(std::string_view digits) {
  if (digits.empty()) return -1;
  int64_t value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int32_t>::max()) return -1;
  }
  return value;
}

// One phase of the written-out list as documented, for the mark ".." or "-".
bool ExpandMarks(std::string& text, std::string_view mark) {
  for (size_t p; (p = text.find(mark)) != std::string::npos;) {
    size_t lo = p;
    while (lo > 0 && IsDigit(text[lo - 1])) --lo;
    size_t hi = p + mark.size();
    while (hi < text.size() && IsDigit(text[hi])) ++hi;
    const int64_t low = BoundOf(std::string_view(text).substr(lo, p - lo));
    const int64_t high = BoundOf(std::string_view(text).substr(p + mark.size(), hi - p - mark.size()));
    text.erase(p, mark.size());
    std::string inserted = ",";
    if (high - low > 1) {
      if (static_cast<uint64_t>(high - low) > kMaxReferenceText) return false;
      for (int64_t k = low + 1; k <= high - 1; ++k) inserted += std::to_string(k) + ",";
    }
    if (text.size() + inserted.size() > kMaxReferenceText) return false;
    text.insert(p, inserted);
  }
  return true;
}

std::optional<std::string> ReferenceExpand(std::string_view range) {
  std::string text(range);
  if (!ExpandMarks(text, "..") || !ExpandMarks(text, "-")) return std::nullopt;
  return text;
}

std::optional<bool> ReferenceIsInRange(std::string_view value, std::string_view range,
                                       const tablorn::CodePage& codePage) {
  std::string list;
  for (char c : range) {
    if (c != ' ') list += c;
  }
  size_t begin = 0, end = list.size();
  while (end > 0 && static_cast<unsigned char>(list[end - 1]) <= 32) --end;
  while (begin < end && static_cast<unsigned char>(list[begin]) <= 32) ++begin;
  list = list.substr(begin, end - begin);
  if (list.empty() || list == "*") return true;
  if (IsDigit(list[0])) {
    const std::optional<std::string> expanded = ReferenceExpand(list);
    if (!expanded) return std::nullopt;
    return ("," + *expanded + ",").find("," + std::string(value) + ",") != std::string::npos;
  }
  const std::string lowered = "," + Lower(list) + ",";
  if (lowered.find("," + Lower(value) + ",") != std::string::npos) return true;
  return lowered.find("," + Lower(tablorn::StrFieldName(value, codePage)) + ",") != std::string::npos;
}

std::optional<bool> ReferenceIsFieldInRange(int32_t number, std::string_view name, std::string_view range,
                                            const tablorn::CodePage& codePage) {
  if (!range.empty() && IsDigit(range[0])) return ReferenceIsInRange(std::to_string(number), range, codePage);
  return ReferenceIsInRange(name, range, codePage);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tablorn::CodePage codePage;
  if (data[0] & 1) codePage = tablorn::CodePage{tablorn::TextMode::SingleByte, "CP1252"};
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t nul = input.find('\0');
  const std::string_view range = input.substr(0, nul);
  const std::string_view name = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  const tablorn::TFieldList list(range);
  if (range.size() > kMaxReferenceList) {
    for (int32_t number = -1; number <= 40; ++number) (void)list.Contains(number, name, codePage);
    return 0;
  }
  // clang-format off
  const int32_t numbers[] = {-1, 0, 1, 2, 3, 5, 9, 10, 11, 12, 15, 16, 99, 100, 101, 999, 1000,
                             65535, 2147483646, std::numeric_limits<int32_t>::max(),
                             std::numeric_limits<int32_t>::min()};
  // clang-format on
  for (int32_t number : numbers) {
    const std::optional<bool> expected = ReferenceIsFieldInRange(number, name, range, codePage);
    if (!expected) break;
    if (list.Contains(number, name, codePage) != *expected) __builtin_trap();
  }
  return 0;
}
