// The option table, and applying parameters to the settings through it.
#include "app/option_table.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "app/nearest_name.h"
#include "app/option_value.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn {
namespace {

using E = PerExportSettings;
using G = GlobalSettings;
using S = HelpShow;
using V = HelpValue;
using O = OptionEffect;

// The statement with every `from` replaced by `to`. Its size is known
// before it is built, so that a statement past the limit fails without
// taking its memory.
std::string ExpandStatement(std::string_view text, std::string_view from, std::string_view to) {
  const size_t count = CountOf(text, from);
  // The text around the occurrences, then the replacements, without overflow.
  const uint64_t kept = text.size() - count * from.size();
  if (kept > kMaxStatementBytes || (count > 0 && to.size() > (kMaxStatementBytes - kept) / count)) {
    throw Error("Error: the SQL statement beginning \"" + std::string(text.substr(0, 40)) + "\" is longer than " +
                    std::to_string(kMaxStatementBytes) + " bytes with %timestamp and %projid replaced",
                ErrorKind::kRunError);
  }
  return ReplaceAll(text, from, to);
}

// The text of a setting: its value, or the decimal of a number.
std::string SettingText(const TSettings& settings, const SettingRef& setting) {
  if (const auto* text = std::get_if<std::string E::*>(&setting)) return settings.perExport.*(*text);
  if (const auto* text = std::get_if<std::string G::*>(&setting)) return settings.global.*(*text);
  if (const auto* number = std::get_if<int32_t G::*>(&setting)) return std::to_string(settings.global.*(*number));
  return {};
}

// Sets a setting from text: texts as they are, numbers when the text is
// one, flags to true when the text is not empty.
void SetFromText(TSettings& settings, const SettingRef& setting, std::string_view value) {
  if (const auto* text = std::get_if<std::string E::*>(&setting)) {
    settings.perExport.*(*text) = value;
  } else if (const auto* globalText = std::get_if<std::string G::*>(&setting)) {
    settings.global.*(*globalText) = value;
  } else if (const auto* number = std::get_if<int32_t G::*>(&setting)) {
    if (const std::optional<int32_t> parsed = ParseInt32(value)) settings.global.*(*number) = *parsed;
  } else if (const auto* flag = std::get_if<bool G::*>(&setting)) {
    settings.global.*(*flag) = !value.empty();
  }
}

// Applies one entry of option `row` (nullptr: no option has the name);
// `name` is in lower case.
ParamsOutcome ApplyEntry(TSettings& settings, const OptionRow* row, std::string_view name, std::string_view value) {
  if (row == nullptr) return ParamsOutcome::kContinue;
  switch (row->effect) {
    case O::kStore:
    case O::kStoreNumber: SetFromText(settings, row->setting, value); break;
    case O::kStoreSql:
      SetFromText(settings, row->setting,
                  ExpandStatement(ExpandStatement(value, "%timestamp", settings.global.pTS), "%projid",
                                  settings.global.pProjId));
      break;
    case O::kAddLine: {
      const std::string before = SettingText(settings, row->setting);
      SetFromText(settings, row->setting, before.empty() ? std::string(value) : before + "\n" + std::string(value));
      break;
    }
    case O::kSetTrue: SetFromText(settings, row->setting, "1"); break;
    case O::kShowHelp:
      SetFromText(settings, row->setting, "1");
      if (name == "help") settings.global.pVerbose = true;
      return ParamsOutcome::kShowHelp;
    case O::kNone:
    case O::kCommandLineOnly: break;
  }
  return ParamsOutcome::kContinue;
}

// Every alias of the table but "?", in table order.
const std::vector<std::string_view>& AllAliases() {
  static const std::vector<std::string_view> aliases = [] {
    std::vector<std::string_view> all;
    for (const OptionRow& row : OptionTable()) {
      std::string_view rest = row.aliases;
      while (!rest.empty()) {
        const size_t bar = rest.find('|');
        const std::string_view alias = rest.substr(0, bar);
        if (!alias.empty() && alias != "?") all.push_back(alias);
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
      }
    }
    return all;
  }();
  return aliases;
}

// "; did you mean ...?" with the aliases nearest to an unknown name, one
// per option; empty when none is near.
std::string Suggestion(std::string_view name) {
  std::vector<const OptionRow*> rows;
  std::vector<std::string_view> names;
  for (std::string_view alias : NearestNames(name, AllAliases())) {
    const OptionRow* row = FindOption(alias);
    if (std::find(rows.begin(), rows.end(), row) != rows.end()) continue;
    rows.push_back(row);
    names.push_back(alias);
  }
  if (names.empty()) return {};
  std::string text = "; did you mean ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text.append("\"").append(names[i]).append("\"");
  }
  return text + "?";
}

// The first word of an entry's text, up to a blank or ":"; whatever
// follows may be a value (a password written as "Password secret") and is
// never shown.
std::string_view FirstWord(std::string_view text) { return text.substr(0, text.find_first_of(" \t:")); }

// An entry's text as a warning shows it: whole when it is one word, else
// its first word and "..."; a word longer than a name can be is cut (at a
// character's start), so that a line of a megabyte is not echoed.
std::string Shown(std::string_view text) {
  constexpr size_t kMaxShown = 60;
  std::string_view word = FirstWord(text);
  size_t size = std::min(word.size(), kMaxShown);
  while (size < word.size() && size > 0 && (static_cast<unsigned char>(word[size]) & 0xC0) == 0x80) --size;
  word = word.substr(0, size);
  return "\"" + std::string(word) + (word.size() < text.size() ? " ...\"" : "\"");
}

// "; write it as Name=value" when the first word of `text` names an option.
std::string WriteItAs(std::string_view text) {
  const std::string_view word = FirstWord(text);
  if (word.empty() || FindOption(LowerAscii(word)) == nullptr) return {};
  return "; write it as " + std::string(word) + "=value";
}

// What is wrong with an entry that will do nothing, if anything; `name` as
// the user wrote it, `row` its option or nullptr. Nothing after the first
// word of a name or of a line without "=" is shown.
std::optional<std::string> EntryWarning(std::string_view name, const OptionRow* row, std::string_view value) {
  if (StartsWith(name, ";")) return std::nullopt;
  if (name.empty()) {
    if (FirstWord(value) == value && FindOption(LowerAscii(value)) != nullptr) {
      return "option \"" + std::string(value) + "\" ignored: it has no value; write it as " + std::string(value) +
             "=value";
    }
    return Shown(value) + " ignored: not an option (name=value)" + WriteItAs(value);
  }
  if (row == nullptr) {
    return "unknown option " + Shown(name) + " ignored" +
           (FirstWord(name) != name ? WriteItAs(name) : Suggestion(name));
  }
  if (row->effect == O::kCommandLineOnly) {
    return "option \"" + std::string(name) +
           "\" ignored: name a configuration file on the command line as --config=file, in lower case";
  }
  if (row->effect == O::kStoreNumber && !ParseInt32(value)) {
    return "option \"" + std::string(name) + "\": \"" + std::string(value) + "\" is not a number, ignored";
  }
  return std::nullopt;
}

std::string HelpLineText(const TSettings& settings, const OptionRow& row, const HelpLine& line) {
  std::string text(line.text);
  switch (line.value) {
    case V::kNone: break;
    case V::kQuoted: text.append("\"").append(SettingText(settings, row.setting)).append("\""); break;
    case V::kMasked:
      // Neither the password nor its length is shown: a set password is
      // always three stars.
      text.append(SettingText(settings, row.setting).empty() ? "\"\"" : "\"***\"");
      break;
    case V::kNumber: text.append(SettingText(settings, row.setting)); break;
  }
  return text;
}

}  // namespace

// The option table: a data table, one row per option and per group of help
// lines, in the order of the help.
const std::vector<OptionRow>& OptionTable() {
  // clang-format off
  static const std::vector<OptionRow> table = {
      {"|?|help|", &G::help, O::kShowHelp, "", {{S::kShort, " --help: more help"}}},
      {"|o|output|", &G::pOutputFile, O::kStore, "",
       {{S::kAlways, " -o|--output: outputfile default stdout: ", V::kQuoted}}},
      {"|d|driver|", &G::pDriver, O::kStore, kDefaultDriver,
       {{S::kAlways, " -d|--driver: odbc driver to use: ", V::kQuoted}}},
      {"|c|cfg|config|configfile|", &G::configFile, O::kCommandLineOnly, "",
       {{S::kAlways, " -c|--config: use a config file: ", V::kQuoted},
        {S::kVerbose, "   --config=filename\t[Sections]type=INSERT..."}}},
      {"|ty|typ|type|", &G::pType, O::kStore, "TAB/HEAD",
       {{S::kAlways, " -ty|--type: type of output"},
        {S::kVerbose, "   --type=TAB\tfields as text with field separator TAB"},
        {S::kVerbose, "   --type=TABHEAD\tfieldnames as row 1"},
        {S::kVerbose, "   --type=INSERT\tfields/fieldnames as SQL INSERT statements"},
        {S::kVerbose, "   --type=INSERTIGNore\tINSERT ignore statements"},
        {S::kVerbose, "   --type=INSERTDUPLicate\tINSERT ... ON DUPLICATE KEY UPDATE statements"},
        {S::kVerbose, "   --type=APPEND\tjust append your SQL statement"},
        {S::kVerbose, "   --type=CSV\tcomma-separated values (RFC 4180), fieldnames as row 1"},
        {S::kVerbose, "   --type=CREATE\tCREATE TABLE of the result (CREATE INSERT: and its rows)"},
        {S::kVerbose, "   --type=DUMP\tthe whole database as a MySQL script (saved queries as views), no SQL needed"},
        {S::kVerbose, "   --type=TABLES\tlist tables, row counts and saved queries, no SQL needed"},
        {S::kVerbose, "   --type=MYSQL\tthe SQL statement translated to MySQL, not run"}}},
      {"|sep|separator|", &G::pSeparator, O::kStore, ",",
       {{S::kVerbose, " --separator: field separator of CSV output: ", V::kQuoted},
        {S::kVerbose, "   --separator=;\tone punctuation character, \\t for TAB"}}},
      {"|csvdates|", &G::pCsvDates, O::kStore, "iso",
       {{S::kVerbose, " --csvdates: dates of CSV output: ", V::kQuoted},
        {S::kVerbose, "   --csvdates=locale\tas the locale writes them; iso: YYYY-MM-DD HH:MM:SS"}}},
      {"|m|mod|", &G::pMod, O::kStoreNumber, "1000",
       {{S::kVerbose, " -m|--mod: set number of insert rows before new sql:", V::kNumber}}},
      {"|null|empty-null|", &E::pNull, O::kStore, "-",
       {{S::kAlways, " -null|--empty-null: replace empty \"\" cols with NULL"},
        {S::kVerbose, "   --null=nr,name or -null=*"}}},
      {"|u|user|", &G::pUser, O::kStore, "",
       {{S::kAlways, " -u|--user: access database username: ", V::kQuoted},
        {S::kVerbose, "   --user=username\ttry to connect to the database with this username"}}},
      {"|p|password|pwd|", &G::pPassword, O::kStore, "",
       {{S::kAlways, " -p|--password: access database with password: ", V::kMasked},
        {S::kVerbose, "   --password=password\ttry to connect to the database with this password"}}},
      {"|i|input|file|mdb|", &G::pMdb, O::kStore, "",
       {{S::kAlways, " -i|--file|--mdb: use this access database file: ", V::kQuoted},
        {S::kVerbose, "   --file=db.mdb\ttry to connect to this database, default param"}}},
      {"|ts|timestamp|", &G::pTS, O::kStore, kToday,
       {{S::kAlways, " --ts|--timestamp: can be accessed in sql statements with %timestamp: ", V::kQuoted},
        {S::kVerbose, "   --timestamp=2015-12-24\tuse correct timestamp format for your database"}}},
      {"", std::monostate(), O::kNone, "", {{S::kAlways, ""}}},
      {"|s|sql|", &E::pSql, O::kStoreSql, "",
       {{S::kAlways, " -s|--sql: the sql statement to run on the access database"},
        {S::kVerbose, "   --sql=\"SELECT * FROM Table1;\""}}},
      {"|t|table|", &E::pTable, O::kStore, "xtablex",
       {{S::kAlways, " -t|--table: use this table name for the sql-export"}, {S::kVerbose, "   --table=TABLE1"}}},
      {"|f|field|fields|", &E::pFields, O::kStore, "*",
       {{S::kAlways, " -f|--fields: only export fields include in this list"},
        {S::kVerbose, "   --fields=id,nr,name,col3,col4"},
        {S::kVerbose, "   --fields=1,3-6,9,13-16"}}},
      {"|k|key|keys|", &E::pKeys, O::kStore, kNoKeyMarker,
       {{S::kAlways, " -k|--keys: for ON DUPLICATE KEY UPDATE exclude these keys"}, {S::kVerbose, "   --keys=id"}}},
      {"|l0|len0|length0|", &E::pLength0, O::kStore, "",
       {{S::kAlways, " -l0|--length0: only export row when this field(s) have content"},
        {S::kVerbose, "   --length0=number,name"}}},
      {"|bools|booleans|boolfields|", &E::pBools, O::kStore, "-",
       {{S::kVerbose, " --booleans: set fields to convert from True/False to 1/0"}}},
      {"", std::monostate(), O::kNone, "", {{S::kVerbose, "***"}}},
      {"|pid|projid|", &G::pProjId, O::kStore, "",
       {{S::kVerbose, " --projid: set projid field to value: ", V::kQuoted}, {S::kVerbose, "   --projid=123"}}},
      {"|nr12|", &E::pNr12, O::kStore, "", {{S::kVerbose, " --nr12: set number field max length 12"}}},
      {"|names|", &E::pNames, O::kStore, "identifier",
       {{S::kVerbose, " --names: column names of INSERT and TAB/HEAD: identifier (default) or original"}}},
      {"|param|parameter|", &E::pParams, O::kAddLine, "",
       {{S::kVerbose, " --param: a value for a parameter of the statement, NAME=VALUE (repeatable)"},
        {S::kVerbose, "   --param=\"Beginning Date=1/1/1995\""}}},
      {"|verbose|", &G::pVerbose, O::kSetTrue, "", {}},
  };
  // clang-format on
  return table;
}

bool IsPerExport(const OptionRow& row) { return std::holds_alternative<std::string E::*>(row.setting); }

const OptionRow* FindOption(std::string_view name) {
  // Every entry of every section is looked up several times: by a map, not
  // by a walk over the table's alias texts.
  static const std::unordered_map<std::string_view, const OptionRow*> byAlias = [] {
    std::unordered_map<std::string_view, const OptionRow*> map;
    for (const OptionRow& row : OptionTable()) {
      std::string_view rest = row.aliases;
      while (!rest.empty()) {
        const size_t bar = rest.find('|');
        if (bar == std::string_view::npos) break;
        if (bar > 0) map.try_emplace(rest.substr(0, bar), &row);
        rest.remove_prefix(bar + 1);
      }
    }
    return map;
  }();
  const auto found = byAlias.find(name);
  return found == byAlias.end() ? nullptr : found->second;
}

TSettings InitialSettings(std::string_view today) {
  TSettings settings;
  for (const OptionRow& row : OptionTable()) {
    SetFromText(settings, row.setting, row.initial == kToday ? today : row.initial);
  }
  return settings;
}

void ClearPerExport(TSettings& settings) {
  for (const OptionRow& row : OptionTable()) {
    if (IsPerExport(row)) SetFromText(settings, row.setting, row.initial);
  }
}

ParamsOutcome ApplyParams(TSettings& settings, const TParamList& params, const WarningSink& warn) {
  ClearPerExport(settings);
  for (int i = 0; i < params.Count(); ++i) {
    const std::string name = LowerAscii(params.Names(i));
    const std::string_view value = Trim(params.ValueFromIndex(i));
    const OptionRow* row = FindOption(name);
    if (warn) {
      if (const std::optional<std::string> warning = EntryWarning(params.Names(i), row, value)) warn(*warning);
    }
    if (ApplyEntry(settings, row, name, value) == ParamsOutcome::kShowHelp) return ParamsOutcome::kShowHelp;
  }
  return ParamsOutcome::kContinue;
}

bool IsSecretOption(std::string_view name) {
  const OptionRow* row = FindOption(LowerAscii(name));
  const auto* text = row != nullptr ? std::get_if<std::string G::*>(&row->setting) : nullptr;
  return text != nullptr && *text == &G::pPassword;
}

bool IsRepeatableOption(std::string_view name) {
  const OptionRow* row = FindOption(LowerAscii(name));
  return row != nullptr && row->effect == O::kAddLine;
}

bool IsConfigFileOption(std::string_view name) {
  const OptionRow* row = FindOption(name);
  return row != nullptr && row->effect == O::kCommandLineOnly;
}

std::vector<std::string> OptionHelpLines(const TSettings& settings, bool verbose) {
  std::vector<std::string> lines;
  for (const OptionRow& row : OptionTable()) {
    for (const HelpLine& line : row.help) {
      if (line.show == S::kAlways || (line.show == S::kVerbose) == verbose) {
        lines.push_back(HelpLineText(settings, row, line));
      }
    }
  }
  return lines;
}

}  // namespace tablorn
