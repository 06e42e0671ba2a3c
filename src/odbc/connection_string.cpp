// Building the connection string and hiding its secrets in messages.
#include "odbc/connection_string.h"

#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// What the user calls the setting behind an attribute.
std::string SettingName(std::string_view attribute) {
  if (SameTextAscii(attribute, "DRIVER")) return "the driver name";
  if (SameTextAscii(attribute, "UID")) return "the user name";
  if (SameTextAscii(attribute, "PWD")) return "the password";
  if (SameTextAscii(attribute, "DBQ")) return "the database path";
  return "the value of " + std::string(attribute);
}

// Refuses a value that a driver would read as a data source name of its own.
void CheckValue(std::string_view name, std::string_view value) {
  if (!Contains(LowerAscii(value), "dsn=")) return;
  const bool secret = SameTextAscii(name, "PWD");
  throw Error("Error: " + SettingName(name) + (secret ? std::string() : " \"" + std::string(value) + "\"") +
              " holds \"DSN=\", which the ODBC driver would read as a data source of its own; it is refused");
}

void AppendAttribute(ConnectionString& out, std::string_view name, std::string_view value) {
  CheckValue(name, value);
  const std::string key = EscapeParamValue(name);
  const std::string escaped = EscapeParamValue(value);
  out.text += key;
  out.text += '=';
  out.text += escaped;
  out.text += ';';
  out.safe += key;
  out.safe += '=';
  out.safe += SameTextAscii(name, "PWD") ? std::string_view("***") : std::string_view(escaped);
  out.safe += ';';
}

}  // namespace

std::string EscapeParamValue(std::string_view value) {
  if (value.find_first_of("!()*,=[]{}@;") == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size() + 2);
  out += '{';
  for (char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  out += '}';
  return out;
}

ConnectionString CreateConnectionString(std::string_view driverName, std::string_view userName,
                                        std::string_view password, const std::vector<std::string>& params) {
  ConnectionString out;
  for (const std::string& line : params) {
    const size_t eq = line.find('=');
    const std::string_view view(line);
    if (eq == std::string::npos) {
      AppendAttribute(out, view, "");
    } else {
      AppendAttribute(out, view.substr(0, eq), view.substr(eq + 1));
    }
  }
  if (!driverName.empty()) AppendAttribute(out, "DRIVER", driverName);
  if (!userName.empty()) AppendAttribute(out, "UID", userName);
  // A password without a user name is a database password: the driver must
  // see it, and it passes the same checks.
  if (!userName.empty() || !password.empty()) AppendAttribute(out, "PWD", password);
  return out;
}

std::string ScrubConnectionSecrets(std::string_view text, const ConnectionString& connection,
                                   std::string_view password) {
  std::string scrubbed =
      connection.text.empty() ? std::string(text) : ReplaceAll(text, connection.text, connection.safe);
  if (!password.empty()) scrubbed = ReplaceAll(scrubbed, password, "***");
  return scrubbed;
}

}  // namespace tablorn
