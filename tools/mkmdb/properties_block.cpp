// The property block (LvProp) of a table's catalog row: its columns' Required, DefaultValue and ValidationRule.
#include "mkmdb/properties_block.h"

#include "access/column_types.h"
#include "mkmdb/page_file.h"
#include "mkmdb/value_encoding.h"

namespace tablorn::mkmdb {
namespace {

// Builds a table's property block as one byte string: a signature, a chunk listing the property
// names, then a chunk for each column that has a property set. The values refer to their names by
// number, and the length fields count encoded bytes, not characters.
constexpr std::uint16_t kNameListChunk = 0x80;
constexpr std::uint16_t kValueChunk = 0x01;
// The enumerators double as positions in kNames and are written into the entries, so both lists
// must keep the same order.
enum Name : std::uint16_t { kRequired, kDefaultValue, kValidationRule };
constexpr const char* kNames[] = {"Required", "DefaultValue", "ValidationRule"};

std::string Utf16(const std::string& text) {
  std::string out;
  AppendUtf16(text, out);
  return out;
}

void AppendChunk(std::string& block, std::uint16_t type, const std::string& data) {
  // The length includes its own 4 bytes and the 2 of the type.
  Append32(block, static_cast<std::uint32_t>(data.size() + 6));
  Append16(block, type);
  block += data;
}

void AppendProperty(std::string& entries, Name name, access::ColumnKind type, const std::string& data) {
  // The 8 covers this length, the flag, the type, the name number and the data length; Required,
  // with one data byte, gives 9.
  Append16(entries, static_cast<std::uint32_t>(data.size() + 8));
  entries += '\0';  // not a DDL property
  entries += static_cast<char>(type);
  Append16(entries, name);
  Append16(entries, static_cast<std::uint32_t>(data.size()));
  entries += data;
}

}  // namespace

std::string PropertiesBlock(const std::vector<Column>& columns) {
  // The explicit length keeps the NUL, at which the constructor would otherwise stop.
  std::string block("MR2\0", 4);
  bool any = false;
  for (const Column& c : columns) any = any || c.required || !c.defaultValue.empty() || !c.validationRule.empty();
  if (!any) return block;
  std::string names;
  for (const char* n : kNames) {
    const std::string u = Utf16(n);
    Append16(names, static_cast<std::uint32_t>(u.size()));
    names += u;
  }
  AppendChunk(block, kNameListChunk, names);
  for (const Column& c : columns) {
    if (!c.required && c.defaultValue.empty() && c.validationRule.empty()) continue;
    std::string entries;
    if (c.required) AppendProperty(entries, kRequired, access::ColumnKind::Boolean, std::string(1, '\x01'));
    if (!c.defaultValue.empty())
      AppendProperty(entries, kDefaultValue, access::ColumnKind::Memo, Utf16(c.defaultValue));
    if (!c.validationRule.empty())
      AppendProperty(entries, kValidationRule, access::ColumnKind::Memo, Utf16(c.validationRule));
    const std::string object = Utf16(c.name);
    std::string data;
    // This length counts itself, the name's length field and the name, but not the entries: "Id"
    // takes 4 bytes in UTF-16, giving 10.
    Append32(data, static_cast<std::uint32_t>(4 + 2 + object.size()));
    Append16(data, static_cast<std::uint32_t>(object.size()));
    data += object;
    data += entries;
    AppendChunk(block, kValueChunk, data);
  }
  return block;
}

}  // namespace tablorn::mkmdb
