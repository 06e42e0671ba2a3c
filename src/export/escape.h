// The escaping of a text value for a MySQL statement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ulib/codepage.h"

namespace tablorn {

// Flag bits of AppendSimpleEscapeStr; bits without a name have no effect.
inline constexpr int32_t esTrim = 0x1;               // trim after the length cut
inline constexpr int32_t esUnquoteDouble = 0x2;      // remove enclosing pairs of double quotes
inline constexpr int32_t esUnquoteSingle = 0x4;      // remove enclosing pairs of apostrophes or backticks
inline constexpr int32_t esEscapeDouble = 0x8;       // backslash before double quotes (typographic ones straightened)
inline constexpr int32_t esEscapeControl = 0x20;     // TAB, LF, CR, CR LF, SUB as backslash sequences
inline constexpr int32_t esProtectBackslash = 0x40;  // backslashes and NULs are data: \\ and \0, as if written so first
inline constexpr int32_t esQuoteAuto = 0x10000;      // enclose a non-number in " or, if it holds only ", in '

// The flag word of SQL value rendering and its length (no limit).
inline constexpr int32_t esSqlValue =
    esTrim | esUnquoteDouble | esUnquoteSingle | esEscapeDouble | esEscapeControl | esQuoteAuto;
static_assert(esSqlValue == 0x1002F);
inline constexpr int32_t kNoLengthLimit = 2147483647;

// Appends the text S made ready for SQL output as Flag selects; MaxLength of
// 0 or less means no length cut. Linear in the length of S. S must not
// point into out.
void AppendSimpleEscapeStr(std::string& out, std::string_view S, int32_t Flag, int32_t MaxLength,
                           const CodePage& codePage);

}  // namespace tablorn
