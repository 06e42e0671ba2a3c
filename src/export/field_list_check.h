// Warnings about field list items that name no column of the result.
#pragma once

#include <string>
#include <vector>

#include "ulib/codepage.h"

namespace tablorn {

class RecordSource;
struct ColumnLists;

// What the field lists of one export name that the result does not have:
// one text for every list item that names no column of the open record
// source ("*" and "-" name none on purpose), and for a nr12 name that names
// none. The lists select exactly as before; this only tells the user.
std::vector<std::string> FieldListWarnings(const RecordSource& source, const ColumnLists& lists,
                                           const CodePage& codePage);

}  // namespace tablorn
