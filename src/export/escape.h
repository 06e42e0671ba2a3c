#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tablorn {

// Flag bits of SimpleEscapeStr; bits without a name have no effect.
inline constexpr int32_t esTrim = 0x1;              // trim after the length cut and after a comment cut
inline constexpr int32_t esUnquoteDouble = 0x2;     // remove enclosing pairs of double quotes
inline constexpr int32_t esUnquoteSingle = 0x4;     // remove enclosing pairs of apostrophes or backticks
inline constexpr int32_t esEscapeDouble = 0x8;      // backslash before double quotes (typographic ones straightened)
inline constexpr int32_t esEscapeSingle = 0x10;     // backslash before apostrophes
inline constexpr int32_t esEscapeControl = 0x20;    // TAB, LF, CR, CR LF, SUB as backslash sequences
inline constexpr int32_t esDropEscapes = 0x40;      // remove backslash escape sequences whole
inline constexpr int32_t esCutComment = 0x80;       // cut at "#", "--" or "/*" outside quotes
inline constexpr int32_t esStripStatement = 0x100;  // remove ";" and "UNION "
inline constexpr int32_t esSqueezeSpaces = 0x400;   // a run of blanks becomes one blank
inline constexpr int32_t esCloseQuotes = 0x800;     // close an odd count of quotes
inline constexpr int32_t esQuoteDouble = 0x1000;    // enclose a non-number in double quotes
inline constexpr int32_t esToASCII = 0x2000;        // StrToASCII after the scan
inline constexpr int32_t esToIdentifier = 0x4000;   // StrToIdentifier(.., 1, 128) after the scan
inline constexpr int32_t esHtmlQuot = 0x8000;       // double quotes as &quot; (without esEscapeDouble)
inline constexpr int32_t esQuoteAuto = 0x10000;     // enclose a non-number in " or, if it holds only ", in '

// The flag word of SQL value rendering and its length (no limit).
inline constexpr int32_t esSqlValue =
    esTrim | esUnquoteDouble | esUnquoteSingle | esEscapeDouble | esEscapeControl | esQuoteAuto;
static_assert(esSqlValue == 0x1002F);
inline constexpr int32_t kNoLengthLimit = 2147483647;

// The text S made ready for SQL or HTML output as Flag selects; MaxLength
// of 0 or less means no length cut. Linear in the length of S.
std::string SimpleEscapeStr(std::string_view S, int32_t Flag, int32_t MaxLength);

// The same result appended to out, for callers that build a line. S must
// not point into out.
void AppendSimpleEscapeStr(std::string& out, std::string_view S, int32_t Flag, int32_t MaxLength);

}  // namespace tablorn
