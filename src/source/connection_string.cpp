#include "source/connection_string.h"

#include "ulib/text.h"

namespace tablorn {
namespace {

void AppendAttribute(ConnectionString& out, std::string_view name, std::string_view value) {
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
  if (!driverName.empty()) AppendAttribute(out, "DRIVER", driverName);
  if (!userName.empty()) {
    AppendAttribute(out, "UID", userName);
    AppendAttribute(out, "PWD", password);
  }
  for (const std::string& line : params) {
    const size_t eq = line.find('=');
    const std::string_view view(line);
    if (eq == std::string::npos) {
      AppendAttribute(out, view, "");
    } else {
      AppendAttribute(out, view.substr(0, eq), view.substr(eq + 1));
    }
  }
  return out;
}

}  // namespace tablorn
