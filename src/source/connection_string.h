#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tablorn {

// A value that holds one of ! ( ) * , = [ ] { } @ ; is enclosed in braces,
// with every "}" inside doubled, so that no value can end its attribute early
// or add one; any other value is used unchanged.
std::string EscapeParamValue(std::string_view value);

// The connection string and the form shown in messages, where the value of
// every PWD attribute is "***".
struct ConnectionString {
  std::string text;
  std::string safe;
};

// DRIVER=...;UID=...;PWD=...; then every Name=Value line of `params`. UID and
// PWD come only with a user name.
ConnectionString CreateConnectionString(std::string_view driverName, std::string_view userName,
                                        std::string_view password, const std::vector<std::string>& params);

}  // namespace tablorn
