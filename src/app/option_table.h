// The options: their names, the settings they write, their help lines and how they apply.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/param_list.h"
#include "app/settings.h"

namespace tablorn {

inline constexpr std::string_view kDefaultDriver = "Microsoft Access Driver (*.mdb, *.accdb)";

// The largest SQL statement, in bytes, after %timestamp and %projid are
// replaced; a longer one ends the run with an error.
inline constexpr uint64_t kMaxStatementBytes = 1000000;

// The initial value that stands for the date of the run, as DateToStr
// gives it.
inline constexpr std::string_view kToday = "<today>";

// What reading options asks of the run.
// clang-format off
enum class [[nodiscard]] ParamsOutcome { kContinue, kShowHelp };
// clang-format on

// Which help a help line belongs to.
enum class HelpShow : uint8_t { kAlways, kShort, kVerbose };

// What follows a help line's text: nothing, or the value of its row's
// setting as it stands when the help is written.
enum class HelpValue : uint8_t { kNone, kQuoted, kMasked, kNumber };

struct HelpLine {
  HelpShow show;
  std::string_view text;
  HelpValue value = HelpValue::kNone;
};

// What an option does with an entry's value (trimmed).
enum class OptionEffect : uint8_t {
  kNone,             // a row that only adds help lines
  kStore,            // the value
  kStoreSql,         // the value, then %timestamp and %projid replaced
  kStoreNumber,      // a signed 32-bit integer; invalid text keeps the setting
  kAddLine,          // the value added as a line after those given before (a repeatable option)
  kSetTrue,          // true, whatever the value
  kShowHelp,         // help mode (verbose for the long name); asks for the help
  kCommandLineOnly,  // read by the command-line reader, ignored in SetParams
};

// The setting an option writes. A member of the per-export part is reset
// by Clear before every configuration section; a member of the global part
// keeps its value.
using SettingRef = std::variant<std::monostate, std::string PerExportSettings::*, std::string GlobalSettings::*,
                                int32_t GlobalSettings::*, bool GlobalSettings::*>;

// One row of the option table: the names an option goes by, enclosed in
// bars ("|s|sql|"), the setting it writes, what it does with the value, the
// setting's initial value and the option's help lines. The rows stand in
// the order of the help.
struct OptionRow {
  std::string_view aliases;
  SettingRef setting;
  OptionEffect effect;
  std::string_view initial;
  std::vector<HelpLine> help;
};

const std::vector<OptionRow>& OptionTable();

bool IsPerExport(const OptionRow& row);

// The row whose aliases hold `name` as a whole alias, compared as given,
// or nullptr.
const OptionRow* FindOption(std::string_view name);

// Every setting at its initial value; `today` stands for kToday.
TSettings InitialSettings(std::string_view today);

// Clear: the per-export settings at their initial values.
void ClearPerExport(TSettings& settings);

// SetParams: Clear, then every entry applied in order, names compared
// without case for A to Z. Unknown names are ignored. A help option asks
// for the help; the entries after it are not applied. A statement longer
// than kMaxStatementBytes throws a run error. An entry that does nothing by
// mistake (an unknown name, a number option whose value is no number, the
// configuration file option) adds a text to `warnings`; comment keys
// (";...") add none, handed to `warn`. A warning shows no more of a name or of a line without
// "=" than its first word, so that "Password secret" shows no secret.
// Warnings are handed on as they are found: a list of many mistaken
// entries must not hold all their texts at once.
using WarningSink = std::function<void(const std::string&)>;
ParamsOutcome ApplyParams(TSettings& settings, const TParamList& params, const WarningSink& warn = nullptr);

// The name of the configuration file option, compared with case: it exists
// on the command line only.
bool IsConfigFileOption(std::string_view name);

// The option whose value is a secret (the password), never shown in a
// message; `name` in any letter case.
bool IsSecretOption(std::string_view name);

// An option that may be given several times, each entry kept (--param);
// `name` in any letter case.
bool IsRepeatableOption(std::string_view name);

// The option lines of the help (short or verbose) with the values of
// `settings`.
std::vector<std::string> OptionHelpLines(const TSettings& settings, bool verbose);

}  // namespace tablorn
