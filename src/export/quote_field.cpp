#include <climits>
#include <string>

#include "app/tablorn.h"
#include "export/nr12.h"
#include "source/field.h"
#include "ulib/escape.h"
#include "ulib/field_list.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

constexpr int32_t kValueEscapeFlags = esTrim | esUnquoteDouble | esUnquoteSingle | esEscapeDouble |
                                      esEscapeControl | esQuoteAuto;  // 0x1002F

bool IsNumericKind(TFieldType kind) {
  switch (kind) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftAutoInc: case ftLargeint:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string TTablorn::QuoteField(const Field& field) {
  ColumnPlan plan;
  plan.null = IsFieldInRange(field.FieldNo(), field.FieldName(), pNull);
  plan.bools = IsFieldInRange(field.FieldNo(), field.FieldName(), pBools);
  plan.nr12 = !pNr12.empty() && SameTextAscii(pNr12, field.FieldName());
  std::string out;
  AppendQuotedValue(out, field, plan);
  return out;
}

void TTablorn::AppendQuotedValue(std::string& out, const Field& field, const ColumnPlan& plan) {
  if (field.IsNull()) {
    out += "NULL";
    return;
  }
  FScratch.clear();
  field.AppendAsString(FScratch);
  const std::string_view text = Trim(FScratch);
  if (text.empty() && plan.null) {
    out += "NULL";
    return;
  }
  if (plan.bools && (text == "True" || text == "False")) {
    out += text == "True" ? '1' : '0';
    return;
  }
  if (IsNumericKind(field.DataType())) {
    // A comma decimal separator would split the value tuple.
    for (char c : text) out += c == ',' ? '.' : c;
    return;
  }
  if (plan.nr12) {
    AppendSimpleEscapeStr(out, ShortenNr12(text), kValueEscapeFlags, INT32_MAX);
    return;
  }
  AppendSimpleEscapeStr(out, text, kValueEscapeFlags, INT32_MAX);
}

}  // namespace tablorn
