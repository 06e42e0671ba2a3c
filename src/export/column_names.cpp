// The output names of the exported columns.
#include "export/column_names.h"

#include <set>
#include <string_view>

#include "export/names.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// Case-insensitive set of the names given out so far.
class NameSet {
 public:
  bool Has(std::string_view name) const { return names_.count(LowerAscii(name)) > 0; }
  void Add(std::string_view name) { names_.insert(LowerAscii(name)); }

 private:
  std::set<std::string> names_;
};

}  // namespace

std::vector<OutputName> OutputColumnNames(const std::vector<std::string>& names, NameRule rule,
                                          const CodePage& codePage, const std::vector<std::string>& taken) {
  std::vector<OutputName> bases;
  NameSet allBases;
  for (const std::string& name : names) {
    std::string base = rule == NameRule::kIdentifier ? StrFieldName(name, codePage) : std::string();
    const bool original = base.empty();
    bases.push_back({original ? name : std::move(base), original});
    allBases.Add(bases.back().name);
  }
  NameSet given;
  for (const std::string& name : taken) given.Add(name);

  std::vector<OutputName> out;
  for (const OutputName& base : bases) {
    std::string name = base.name;
    // A suffix never takes the name that another column has of its own.
    for (int k = 0; given.Has(name) || (k > 0 && allBases.Has(name));) name = base.name + "_" + std::to_string(++k);
    given.Add(name);
    out.push_back({std::move(name), base.original});
  }
  return out;
}

}  // namespace tablorn
