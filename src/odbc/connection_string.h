// The ODBC connection string: attribute values escaped, passwords hidden in messages.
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

// Every Name=Value line of `params` first (the database attribute leads),
// then DRIVER=...;UID=...;PWD=...; UID comes with a user name, PWD with a
// password (a database password needs no user name).
//
// Braces protect a value from the driver manager, but a driver may search
// the whole text for an attribute name: one that takes the first DBQ= finds
// the leading one, whatever a user name or password holds. A value that
// holds DSN= (in any case), which such a driver reads wherever it stands,
// is refused with an Error that names the setting but never shows a
// password.
ConnectionString CreateConnectionString(std::string_view driverName, std::string_view userName,
                                        std::string_view password, const std::vector<std::string>& params);

// `text` (a driver's diagnostic, a message holding one) with every
// occurrence of the connection string replaced by its safe form, and then
// of the password, when there is one, by "***".
std::string ScrubConnectionSecrets(std::string_view text, const ConnectionString& connection,
                                   std::string_view password);

}  // namespace tablorn
