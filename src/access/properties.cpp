// Decoding the property block (LvProp) of a catalog entry.
#include "access/properties.h"

#include <vector>

#include "access/bytes.h"
#include "access/column_types.h"
#include "access/format.h"

namespace tablorn::access::detail {
namespace {

constexpr std::uint16_t kNameListChunk = 0x80;

struct Reader {
  const std::uint8_t* p;
  std::size_t size;
  std::size_t pos = 0;
  bool Has(std::size_t n) const { return n <= size - pos; }
};

bool ReadName(Reader& r, TextDecoder& names, std::string& out) {
  if (!r.Has(2)) return false;
  const std::size_t n = Load16(r.p + r.pos);
  r.pos += 2;
  if (!r.Has(n)) return false;
  names.DecodeUtf8(r.p + r.pos, n, out);
  r.pos += n;
  return true;
}

void ReadValues(Reader r, const std::vector<std::string>& propNames, TextDecoder& names,
                std::map<std::string, ObjectProperties>& out) {
  std::string object;
  if (r.Has(4)) {
    const std::size_t nameBlock = Load32(r.p);
    Reader nameReader{r.p, r.size, 4};
    if (nameBlock > 6 && !ReadName(nameReader, names, object)) return;
    if (nameBlock < 4 || !r.Has(nameBlock)) return;
    r.pos = nameBlock;
  }
  ObjectProperties& props = out[object];
  std::string text;
  while (r.Has(8)) {
    const std::size_t length = Load16(r.p + r.pos);
    if (length < 8 || !r.Has(length)) return;
    const ColumnKind type = KindOfCode(r.p[r.pos + 3]);
    const std::size_t nameIndex = Load16(r.p + r.pos + 4);
    const std::size_t dataSize = Load16(r.p + r.pos + 6);
    const std::uint8_t* data = r.p + r.pos + 8;
    if (dataSize <= length - 8 && nameIndex < propNames.size()) {
      const std::string& name = propNames[nameIndex];
      const bool isText = type == ColumnKind::Text || type == ColumnKind::Memo;
      std::string* textTarget = name == "Format"           ? &props.format
                                : name == "Expression"     ? &props.expression
                                : name == "DefaultValue"   ? &props.defaultValue
                                : name == "ValidationRule" ? &props.validationRule
                                                           : nullptr;
      if (isText && textTarget != nullptr) {
        names.DecodeUtf8(data, dataSize, text);
        *textTarget = text;
      } else if (name == "Required" && type == ColumnKind::Boolean && dataSize >= 1) {
        props.required = data[0] != 0;
      } else if (name == "ResultType" && type == ColumnKind::Byte && dataSize >= 1) {
        props.resultType = data[0];
      }
    }
    r.pos += length;
  }
}

}  // namespace

std::map<std::string, ObjectProperties> ReadProperties(std::string_view block, TextDecoder& names) {
  std::map<std::string, ObjectProperties> out;
  const auto* p = reinterpret_cast<const std::uint8_t*>(block.data());
  if (block.size() < 4 ||
      (block.substr(0, 4) != std::string_view("MR2\0", 4) && block.substr(0, 4) != std::string_view("KKD\0", 4))) {
    return out;
  }
  std::vector<std::string> propNames;
  std::size_t pos = 4;
  while (block.size() - pos >= 6) {
    const std::size_t length = Load32(p + pos);
    const std::uint16_t type = Load16(p + pos + 4);
    if (length < 6 || length > block.size() - pos) break;
    Reader chunk{p + pos + 6, length - 6};
    if (type == kNameListChunk) {
      std::string name;
      while (chunk.Has(2) && ReadName(chunk, names, name)) propNames.push_back(name);
    } else {
      ReadValues(chunk, propNames, names, out);
    }
    pos += length;
  }
  return out;
}

}  // namespace tablorn::access::detail
