#pragma once

#include <string_view>

namespace tablorn {

// The output type text is searched for words, in any letter case: APPEND,
// TAB and INSERT choose the writers, HEAD, IGNORE and DUPL shape their
// output ("insert ignore" is "INSERT IGNORE").
bool HasTypeWord(std::string_view type, std::string_view word);

// The type names a writer: it contains APPEND, TAB or INSERT.
bool NamesAWriter(std::string_view type);

// The types a user can give, for the message about one that names none.
inline constexpr std::string_view kOutputTypes = "TAB, TAB/HEAD, INSERT, INSERT IGNORE, INSERT DUPLICATE, APPEND";

}  // namespace tablorn
