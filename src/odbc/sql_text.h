// Statement text prepared for the driver: line breaks, parameter markers, trailing ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tablorn {

// The statement text as a list of lines joined by CR LF: every line break
// (CR LF, CR or LF) becomes CR LF.
std::string JoinSqlLines(std::string_view sql);

// The distinct names of the parameter markers (":name", ":"quoted"", "?"
// with the empty name) in order of first appearance; quoted runs and
// comments are skipped.
std::vector<std::string> ScanParamMarkers(std::string_view sql);

// `sql` with every parameter marker replaced by one question mark.
std::string ReplaceParamMarkers(std::string_view sql);

// The text handed to the driver: without trailing bytes of value 32 or less
// and without one trailing ";" (a driver may refuse it).
std::string StatementForDriver(std::string_view sql);

}  // namespace tablorn
