// Texts made into names: name case, ASCII, identifiers, field names and list items.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ulib/codepage.h"

namespace tablorn {

// Characters are those of the code page given to each routine: whole UTF-8
// sequences, or single bytes.

// Flag bits of StrToIdentifier.
inline constexpr int32_t idNoLeadingDigit = 0x1;  // drop digits while the result is empty
inline constexpr int32_t idKeepUnderscore = 0x2;  // keep "_"
inline constexpr int32_t idKeepDashColon = 0x4;   // keep "-" and ":"

// Longest identifier StrFieldName gives (in characters read, see StrToIdentifier).
inline constexpr int32_t kFieldNameMax = 128;

// Capital letter at the start of every word (after blank, "-" or "."), small
// letters elsewhere; a one-letter word stays small unless its separator ends
// the text. Keeps the length.
std::string StrNameCase(std::string_view S, const CodePage& codePage);

// One printable 7-bit ASCII byte for every character: controls and blank
// become a blank, accented Latin letters their base letter, everything else
// above 126 a point.
std::string StrToASCII(std::string_view S, const CodePage& codePage);

// Keeps the identifier characters of the first MaxLength characters of S.
std::string StrToIdentifier(std::string_view S, int32_t Flag, int32_t MaxLength, const CodePage& codePage);

// The identifier form of a column name: StrNameCase, StrToASCII, then
// StrToIdentifier(.., idNoLeadingDigit, 128).
std::string StrFieldName(std::string_view S, const CodePage& codePage);

// StrFieldName without allocating: writes at most kFieldNameMax bytes to out
// and returns their count.
size_t StrFieldNameTo(std::string_view S, char* out, const CodePage& codePage);

// The N-th word of S split at every FCh, counted from the left for N > 0 and
// from the right for N < 0; empty when there is no such word.
std::string FieldInStr(std::string_view S, int32_t N, char FCh, const CodePage& codePage);

}  // namespace tablorn
