// Warnings about field list items that name no column of the result.
#include "export/field_list_check.h"

#include <string_view>

#include "export/export_plan.h"
#include "export/names.h"
#include "records/record_source.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// The items of a list as they are matched: split at commas, blanks removed.
std::vector<std::string> ListItems(std::string_view list) {
  std::vector<std::string> items(1);
  for (char c : list) {
    if (c == ',') {
      items.emplace_back();
    } else if (c != ' ') {
      items.back() += c;
    }
  }
  return items;
}

bool NumberNamesAColumn(const RecordSource& source, std::string_view item, const CodePage& codePage) {
  // The leading 0 keeps the item in a number list and names no column:
  // column numbers start at 1.
  const TFieldList list("0," + std::string(item));
  for (int k = 0; k < source.FieldCount(); ++k) {
    if (list.Contains(source.Fields(k).FieldNo(), {}, codePage)) return true;
  }
  return false;
}

// A name matches the column name or its identifier form; a column name that
// holds commas is matched by its pieces.
bool NameNamesAColumn(const RecordSource& source, std::string_view item, const CodePage& codePage) {
  for (int k = 0; k < source.FieldCount(); ++k) {
    const std::string& name = source.Fields(k).FieldName();
    if (SameTextAscii(item, name) || SameTextAscii(item, StrFieldName(name, codePage))) return true;
    if (name.find(',') == std::string::npos) continue;
    for (const std::string& piece : ListItems(name)) {
      if (SameTextAscii(item, piece)) return true;
    }
  }
  return false;
}

void CheckList(const RecordSource& source, std::string_view label, std::string_view list, const CodePage& codePage,
               std::vector<std::string>& warnings) {
  const std::string_view trimmed = Trim(list);
  const bool byNumber = !trimmed.empty() && trimmed.front() >= '0' && trimmed.front() <= '9';
  for (const std::string& item : ListItems(trimmed)) {
    if (item.empty() || item == "*" || item == "-") continue;
    const bool found = byNumber ? NumberNamesAColumn(source, item, codePage) : NameNamesAColumn(source, item, codePage);
    if (!found) warnings.push_back(std::string(label) + ": \"" + item + "\" names no column of the result");
  }
}

}  // namespace

std::vector<std::string> FieldListWarnings(const RecordSource& source, const ColumnLists& lists,
                                           const CodePage& codePage) {
  std::vector<std::string> warnings;
  CheckList(source, "fields", lists.fields.Text(), codePage, warnings);
  if (lists.keys.Text() != kNoKeyMarker) CheckList(source, "keys", lists.keys.Text(), codePage, warnings);
  CheckList(source, "length0", lists.length0.Text(), codePage, warnings);
  CheckList(source, "null", lists.null.Text(), codePage, warnings);
  CheckList(source, "booleans", lists.bools.Text(), codePage, warnings);
  bool nr12Found = lists.nr12.empty();
  for (int k = 0; k < source.FieldCount() && !nr12Found; ++k) {
    nr12Found = SameTextAscii(lists.nr12, source.Fields(k).FieldName());
  }
  if (!nr12Found) warnings.push_back("nr12: \"" + lists.nr12 + "\" names no column of the result");
  return warnings;
}

}  // namespace tablorn
