#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/option_value.h"
#include "app/tablorn.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// Replaces every occurrence, left to right, without rescanning inserted text.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text.substr(pos, hit - pos)).append(to);
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

void TTablorn::Clear() {
  pSql.clear();
  pTable = "xtablex";
  pFields = "*";
  pLength0.clear();
  pNull = "-";
  pBools = "-";
  pNr12.clear();
  pKeys = kNoKeyMarker;
}

ParamsOutcome TTablorn::SetParams(const TParamList* params) {
  const TParamList& list = params != nullptr ? *params : FParams;
  Clear();
  for (int i = 0; i < list.Count(); ++i) {
    const std::string key = "|" + LowerAscii(list.Names(i)) + "|";
    const std::string value(Trim(list.ValueFromIndex(i)));
    const auto is = [&key](std::string_view aliases) { return Contains(aliases, key); };

    if (is("|s|sql|")) {
      pSql = ReplaceAll(ReplaceAll(value, "%timestamp", pTS), "%projid", pProjId);
    } else if (is("|t|table|")) {
      pTable = value;
    } else if (is("|f|field|fields|")) {
      pFields = value;
    } else if (is("|k|key|keys|")) {
      pKeys = value;
    } else if (is("|bools|booleans|boolfields|")) {
      pBools = value;
    } else if (is("|l0|len0|length0|")) {
      pLength0 = value;
    } else if (is("|nr12|")) {
      pNr12 = value;
    } else if (is("|o|output|")) {
      pOutputFile = value;
    } else if (is("|d|driver|")) {
      pDriver = value;
    } else if (is("|u|user|")) {
      pUser = value;
    } else if (is("|m|mod|")) {
      if (const std::optional<int32_t> mod = ParseInt32(value)) pMod = *mod;
    } else if (is("|p|password|pwd|")) {
      pPassword = value;
    } else if (is("|ts|timestamp|")) {
      pTS = value;
    } else if (is("|pid|projid|")) {
      pProjId = value;
    } else if (is("|ty|typ|type|")) {
      pType = value;
    } else if (is("|null|empty-null|")) {
      pNull = value;
    } else if (is("|?|help|")) {
      FHelp = true;
      if (key == "|help|") pVerbose = true;
      // Entries after the help option are never applied.
      return ParamsOutcome::kShowHelp;
    } else if (is("|verbose|")) {
      pVerbose = true;
    } else if (is("|i|input|file|mdb|")) {
      pMdb = value;
    }
  }
  return ParamsOutcome::kContinue;
}

}  // namespace tablorn
