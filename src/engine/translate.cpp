#include "engine/translate.h"

#include "engine/parser.h"
#include "engine/translator.h"

namespace tablorn::engine {

Translation Translate(std::string_view accessSql, const SchemaProvider& schema) {
  const auto query = detail::ParseStatement(accessSql);
  detail::Translator translator(accessSql, schema);
  const detail::QueryOut out = translator.TranslateQuery(*query, nullptr);
  Translation result;
  result.sql = out.sql;
  for (const detail::OutColumn& c : out.columns) {
    const detail::FieldDesc field = c.field ? *c.field : detail::FieldOfKind(c.kind);
    result.columns.push_back(ResultColumn{c.name, field.type, field.size, field.decimalScale});
  }
  return result;
}

}  // namespace tablorn::engine
