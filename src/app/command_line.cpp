// Reading the command line's arguments into the parameter list.
#include <string>
#include <string_view>

#include "app/tablorn.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

// Removes a "--" prefix, then a "/" or "-" prefix; true when any went.
bool StripOptionPrefix(std::string_view& name) {
  bool option = false;
  if (StartsWith(name, "--")) {
    name.remove_prefix(2);
    option = true;
  }
  if (StartsWith(name, "/") || StartsWith(name, "-")) {
    name.remove_prefix(1);
    option = true;
  }
  return option;
}

// On Linux a bare word that begins with "/" is usually an absolute path: it
// counts as an option (/verbose, /?) only when no further "/" or "." follows.
bool IsAbsolutePath(std::string_view word) {
  return StartsWith(word, "/") && word.find_first_of("/.", 1) != std::string_view::npos;
}

}  // namespace

// Linux delivers the arguments already split; they are taken as delivered.
ParamsOutcome TTablorn::ReadCmdLineToParams() {
  if (GetParamCount() == 0) {
    settings_.global.help = true;
    return ParamsOutcome::kShowHelp;
  }
  for (int i = 1; i <= GetParamCount(); ++i) {
    const std::string_view arg = ParamStr(i);
    const size_t eq = arg.find('=');
    if (eq != std::string_view::npos) {
      std::string_view name = Trim(arg.substr(0, eq));
      StripOptionPrefix(name);
      const std::string_view value = Trim(arg.substr(eq + 1));
      // The configuration file option exists on the command line only, and
      // its names are matched with case.
      if (IsConfigFileOption(name)) {
        settings_.global.configFile = value;
      } else if (IsRepeatableOption(name)) {
        params_.Add(std::string(name) + "=" + std::string(value));
      } else {
        params_.Values(name, value);
      }
    } else {
      std::string_view word = Trim(arg);
      if (!IsAbsolutePath(word) && StripOptionPrefix(word)) {
        // "--password secret" would make the secret the database, named in
        // the error that follows: the run stops before anything shows it.
        if (IsSecretOption(word)) {
          throw Error("Error: option \"" + std::string(ParamStr(i)) +
                          "\" has no value; write it as --password=value (the argument after it is not read as "
                          "its value)",
                      ErrorKind::kRunError);
        }
        params_.Values(word, "1");
      } else {
        params_.Values("file", word);
      }
    }
  }
  return ParamsOutcome::kContinue;
}

}  // namespace tablorn
