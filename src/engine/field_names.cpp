// Unique result field names, looked up by a key instead of over every field.
#include "engine/field_names.h"

#include "engine/utf8.h"
#include "records/field_compare.h"

namespace tablorn::engine::detail {
namespace {

// Names that SameFieldName calls equal have the same key: ASCII in lower
// case, every other character one mark. I and K count as other characters
// too, since some non-ASCII letters fold to them (the Kelvin sign, the
// dotted capital I).
std::string KeyOf(const std::string& name, TextMode mode) {
  constexpr char kOther = '\x01';
  std::string key;
  key.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    char32_t c = static_cast<unsigned char>(name[i]);
    if (mode == TextMode::Utf8) {
      c = NextCodePoint(name, i);
    } else {
      ++i;
    }
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    key += c >= 0x80 || c == 'i' || c == 'k' ? kOther : static_cast<char>(c);
  }
  return key;
}

}  // namespace

bool FieldNames::Taken(const std::string& name, const std::string& key) const {
  const auto bucket = given_.find(key);
  if (bucket == given_.end()) return false;
  for (const std::string& other : bucket->second) {
    if (SameFieldName(other, name, mode_)) return true;
  }
  return false;
}

void FieldNames::Take(std::string name, std::string key) { given_[std::move(key)].push_back(std::move(name)); }

std::string FieldNames::Unique(const std::string& name) {
  std::string key = KeyOf(name, mode_);
  if (!Taken(name, key)) {
    Take(name, std::move(key));
    return name;
  }
  // Names are only ever added: suffixes tried for this name before are
  // taken still.
  int& n = lastSuffix_[name];
  for (;;) {
    std::string candidate = name + "_" + std::to_string(++n);
    std::string candidateKey = KeyOf(candidate, mode_);
    if (!Taken(candidate, candidateKey)) {
      Take(candidate, std::move(candidateKey));
      return candidate;
    }
  }
}

}  // namespace tablorn::engine::detail
