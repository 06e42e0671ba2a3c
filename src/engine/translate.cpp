// Translation of one Access statement, parsed or as text.
#include "engine/translate.h"

#include "engine/parser.h"
#include "engine/translator.h"
#include "ulib/error.h"

namespace tablorn::engine {

std::vector<std::pair<std::string, std::string>> SchemaProvider::ValuesOf(const std::string&) const {
  throw Error("A crosstab query needs the values of its PIVOT, which this schema cannot give");
}

Translation Translate(std::string_view accessSql, const SchemaProvider& schema, const RegionalSettings& regional,
                      const std::vector<ParameterValue>& parameters) {
  return detail::TranslateStatement(*detail::ParseStatement(accessSql, regional.format), accessSql, schema, regional,
                                    parameters);
}

namespace detail {

Translation TranslateStatement(const Query& query, std::string_view accessSql, const SchemaProvider& schema,
                               const RegionalSettings& regional, const std::vector<ParameterValue>& parameters) {
  Translator translator(accessSql, schema, regional, parameters);
  translator.Declare(query.parameters);
  QueryOut out;
  try {
    out = translator.TranslateQuery(query, nullptr);
  } catch (const LimitError& e) {
    throw Error(e.what());  // a plain failure from here on
  }
  Translation result;
  result.sql = translator.WithClause() + out.sql;
  for (const OutColumn& c : out.columns) {
    const FieldDesc field = c.field ? *c.field : FieldOfKind(c.kind);
    result.columns.push_back(ResultColumn{c.name, field.type, field.size, field.decimalScale, field.currency});
  }
  return result;
}

}  // namespace detail
}  // namespace tablorn::engine
