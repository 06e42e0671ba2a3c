// Parameters of a statement: the types PARAMETERS declares, and the values given for them as SQL literals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/kinds.h"
#include "format/regional_settings.h"

namespace tablorn::engine::detail {

// The kind a type word of PARAMETERS declares ("Text", "DateTime", "Long",
// "IEEEDouble" ... in any letter case); nullopt for a word Access does not
// know. "Value" is kValue: the value as given.
std::optional<Kind> ParameterKind(std::string_view typeWord);

// The type word MSysQueries' parameter rows mean by their Flag (the data
// type codes of Access).
const char* ParameterTypeWord(int typeCode);

// The name Access shows for a kind in messages ("Date/Time", "Text" ...).
const char* KindName(Kind kind);

// Whether two parameter names are the same one: brackets left out, letter
// case ignored ("[Forms]![Orders]![OrderID]" is "forms!orders!orderid").
bool SameParameterName(std::string_view a, std::string_view b);

// A given value as a SQLite literal of `kind`, read with the regional
// settings (numbers with their decimal separator, dates in their order; a
// Decimal as its exact text, as the engine holds Decimals); a value of
// kValue is a number where it reads as one, else text. Sets
// `resultKind` to what the literal is; nullopt when the text is no value of
// that kind.
std::optional<std::string> ParameterLiteral(std::string_view text, Kind kind, const RegionalSettings& regional,
                                            Kind& resultKind);

}  // namespace tablorn::engine::detail
