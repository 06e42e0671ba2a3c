#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/param_entries.h"
#include "app/tablorn.h"
#include "export/writer_test_support.h"

namespace tablorn {
namespace {

// An application object read from the given arguments, without running it.
struct App {
  explicit App(std::vector<std::string> args) : args_(std::move(args)) {
    argv_.push_back("tablorn");
    for (const std::string& a : args_) argv_.push_back(a.c_str());
    app = std::make_unique<TTablorn>(static_cast<int>(argv_.size()), argv_.data(), regional_);
    outcome = app->ReadCmdLineToParams();
  }
  std::vector<std::string> Entries() const { return test::Entries(app->Params()); }
  std::vector<std::string> args_;
  std::vector<const char*> argv_;
  RegionalSettings regional_;
  std::unique_ptr<TTablorn> app;
  ParamsOutcome outcome;
};

TEST(CommandLine, ArgumentsBecomeEntries) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> entries;
    std::string configFile;
  } cases[] = {
      {{"db.mdb"}, {"file=db.mdb"}, ""},
      {{"--config=my.ini"}, {}, "my.ini"},
      {{"-c=a.ini", "cfg=b.ini"}, {}, "b.ini"},
      {{"--Config=my.ini"}, {"Config=my.ini"}, ""},
      {{"--config", "my.ini"}, {"config=1", "file=my.ini"}, ""},
      {{"--sql=a", "--SQL=b"}, {"SQL=b"}, ""},
      {{"-s=a", "--sql=b"}, {"s=a", "sql=b"}, ""},
      {{""}, {"file="}, ""},
      {{"C:\\data\\x=1.mdb"}, {"C:\\data\\x=1.mdb"}, ""},
      {{"---x"}, {"x=1"}, ""},
      {{"-/x"}, {"/x=1"}, ""},
      {{"--verbose", "-verbose", "/verbose"}, {"verbose=1"}, ""},
      {{"-?"}, {"?=1"}, ""},
      {{"--table=   "}, {"table="}, ""},
      {{"  --type =  TAB  "}, {"type=TAB"}, ""},
      {{" a.mdb ", "b.mdb"}, {"file=b.mdb"}, ""},
      // Absolute paths are database files, not options.
      {{"/home/me/shop.mdb"}, {"file=/home/me/shop.mdb"}, ""},
      {{"/shop.mdb"}, {"file=/shop.mdb"}, ""},
      {{"/?"}, {"?=1"}, ""},
      {{"/o=x.txt"}, {"o=x.txt"}, ""},
  };
  for (const auto& c : cases) {
    App a(c.args);
    EXPECT_EQ(a.Entries(), c.entries) << c.args[0];
    EXPECT_EQ(a.app->Settings().global.configFile, c.configFile) << c.args[0];
  }
}

TEST(OptionTable, EveryAliasSetsItsSetting) {
  App a({"s=q", "t=tb", "f=1,2", "k=id", "bools=b", "l0=n", "nr12=nr", "o=out.txt", "d=drv", "u=usr", "m=5", "p=pw",
         "ts=2015-12-24", "pid=7", "ty=INSERT", "null=*", "i=db.mdb", "sep=;", "csvdates=locale"});
  TTablorn& t = *a.app;
  const PerExportSettings& e = t.Settings().perExport;
  const GlobalSettings& g = t.Settings().global;
  EXPECT_EQ(t.SetParams(), ParamsOutcome::kContinue);
  EXPECT_EQ(e.pSql, "q");
  EXPECT_EQ(e.pTable, "tb");
  EXPECT_EQ(e.pFields, "1,2");
  EXPECT_EQ(e.pKeys, "id");
  EXPECT_EQ(e.pBools, "b");
  EXPECT_EQ(e.pLength0, "n");
  EXPECT_EQ(e.pNr12, "nr");
  EXPECT_EQ(g.pOutputFile, "out.txt");
  EXPECT_EQ(g.pDriver, "drv");
  EXPECT_EQ(g.pUser, "usr");
  EXPECT_EQ(g.pMod, 5);
  EXPECT_EQ(g.pPassword, "pw");
  EXPECT_EQ(g.pTS, "2015-12-24");
  EXPECT_EQ(g.pProjId, "7");
  EXPECT_EQ(g.pType, "INSERT");
  EXPECT_EQ(e.pNull, "*");
  EXPECT_EQ(g.pMdb, "db.mdb");
  EXPECT_EQ(g.pSeparator, ";");
  EXPECT_EQ(g.pCsvDates, "locale");

  // A section list resets the per-export settings and keeps the global ones.
  TParamList section;
  section.Add("Table=other");
  EXPECT_EQ(t.SetParams(&section), ParamsOutcome::kContinue);
  EXPECT_EQ(e.pSql, "");
  EXPECT_EQ(e.pTable, "other");
  EXPECT_EQ(e.pFields, "*");
  EXPECT_EQ(e.pKeys, kNoKeyMarker);
  EXPECT_EQ(e.pBools, "-");
  EXPECT_EQ(e.pLength0, "");
  EXPECT_EQ(e.pNr12, "");
  EXPECT_EQ(e.pNull, "-");
  EXPECT_EQ(g.pOutputFile, "out.txt");
  EXPECT_EQ(g.pMdb, "db.mdb");
  EXPECT_EQ(g.pType, "INSERT");
  EXPECT_EQ(g.pMod, 5);
  EXPECT_EQ(g.pSeparator, ";");
}

TEST(OptionTable, EveryAliasNamesOneRowAndOnlyExportSettingsAreReset) {
  std::map<std::string, int> rowsOfAlias;
  std::set<std::string> perExport;
  for (const OptionRow& row : OptionTable()) {
    std::string_view aliases = row.aliases;
    while (aliases.size() > 1) {
      const size_t bar = aliases.find('|', 1);
      const std::string alias(aliases.substr(1, bar - 1));
      ++rowsOfAlias[alias];
      if (IsPerExport(row)) perExport.insert(alias);
      aliases.remove_prefix(bar);
    }
  }
  for (const auto& [alias, rows] : rowsOfAlias) EXPECT_EQ(rows, 1) << alias;
  EXPECT_EQ(rowsOfAlias.size(), 54u);
  EXPECT_EQ(perExport, (std::set<std::string>{"s",       "sql",   "t",          "table",    "f",        "field",
                                              "fields",  "k",     "key",        "keys",     "l0",       "len0",
                                              "length0", "null",  "empty-null", "bools",    "booleans", "boolfields",
                                              "nr12",    "names", "param",      "parameter"}));
}

TEST(OptionTable, WritersStartWithTheSettingsTheirTestsAssume) {
  EXPECT_EQ(ExportSettingsOf(InitialSettings("today")), test::DefaultExportSettings());
}

TEST(OptionTable, InitialValues) {
  App a({"x.mdb"});
  const TTablorn& t = *a.app;
  EXPECT_EQ(t.Settings().global.pType, "TAB/HEAD");
  EXPECT_EQ(t.Settings().perExport.pTable, "xtablex");
  EXPECT_EQ(t.Settings().global.pMod, 1000);
  EXPECT_EQ(t.Settings().global.pDriver, "Microsoft Access Driver (*.mdb, *.accdb)");
  EXPECT_EQ(t.Settings().perExport.pKeys, "\xC2\xA7this-is-not-a-key\xC2\xA7");
  EXPECT_EQ(t.Settings().perExport.pKeys.size(), 21u);
  EXPECT_FALSE(t.Settings().global.pTS.empty());
}

TEST(OptionTable, TimestampAndProjectIdAreReplacedWhenTheSqlEntryIsApplied) {
  App late({"sql=a %timestamp %projid %timestamp", "ts=2015-12-24", "pid=9"});
  EXPECT_EQ(late.app->SetParams(), ParamsOutcome::kContinue);
  App early({"ts=2015-12-24", "pid=9", "sql=a %timestamp %projid %TIMESTAMP %projid%projid"});
  EXPECT_EQ(early.app->SetParams(), ParamsOutcome::kContinue);
  EXPECT_EQ(early.app->Settings().perExport.pSql, "a 2015-12-24 9 %TIMESTAMP 99");

  App defaults({"sql=%timestamp|%projid"});
  const std::string initialTs = defaults.app->Settings().global.pTS;
  EXPECT_EQ(defaults.app->SetParams(), ParamsOutcome::kContinue);
  EXPECT_EQ(defaults.app->Settings().perExport.pSql, initialTs + "|");
  EXPECT_EQ(late.app->Settings().perExport.pSql, "a " + initialTs + "  " + initialTs);

  // Inserted text is not scanned again.
  App self({"ts=%timestamp", "sql=%timestamp"});
  EXPECT_EQ(self.app->SetParams(), ParamsOutcome::kContinue);
  EXPECT_EQ(self.app->Settings().perExport.pSql, "%timestamp");
}

TEST(OptionTable, ModKeepsItsValueOnInvalidText) {
  const struct {
    std::string value;
    int32_t mod;
  } cases[] = {{"abc", 1000}, {"$10", 16}, {"0", 0}, {"-5", -5}, {"", 1000}, {" 12 ", 12}, {"3000000000", 1000}};
  for (const auto& c : cases) {
    App a({"mod=" + c.value});
    EXPECT_EQ(a.app->SetParams(), ParamsOutcome::kContinue);
    EXPECT_EQ(a.app->Settings().global.pMod, c.mod) << c.value;
  }
}

TEST(OptionTable, NamesAreCaseInsensitiveValuesKeepTheirCase) {
  App a({"SQL=Select X", "TYPE=insert", "VERBOSE=0", "h=1", ";sql=comment", "bogus=1"});
  EXPECT_EQ(a.app->SetParams(), ParamsOutcome::kContinue);
  EXPECT_EQ(a.app->Settings().perExport.pSql, "Select X");
  EXPECT_EQ(a.app->Settings().global.pType, "insert");
  EXPECT_TRUE(a.app->Settings().global.pVerbose);
  EXPECT_FALSE(a.app->Settings().global.help);
}

TEST(OptionTable, HelpStopsApplyingEntries) {
  const struct {
    std::vector<std::string> args;
    bool verbose;
  } cases[] = {
      {{"o=x.txt", "?=1", "s=q"}, false},
      {{"o=x.txt", "HELP=0", "s=q"}, true},
      {{"o=x.txt", "-?", "--verbose", "s=q"}, false},
  };
  for (const auto& c : cases) {
    App a(c.args);
    EXPECT_EQ(a.outcome, ParamsOutcome::kContinue);
    EXPECT_EQ(a.app->SetParams(), ParamsOutcome::kShowHelp) << c.args[1];
    EXPECT_TRUE(a.app->Settings().global.help);
    EXPECT_EQ(a.app->Settings().global.pVerbose, c.verbose) << c.args[1];
    EXPECT_EQ(a.app->Settings().global.pOutputFile, "x.txt");
    EXPECT_EQ(a.app->Settings().perExport.pSql, "") << c.args[1];
  }
  App none({});
  EXPECT_EQ(none.outcome, ParamsOutcome::kShowHelp);
  EXPECT_TRUE(none.app->Settings().global.help);
}

TEST(OptionTable, EntriesThatDoNothingAreNamed) {
  TParamList params;
  for (const char* entry :
       {"SQL=Select X", ";sql=comment", "Tpye=INSERT", "mod=$10", "m=12x", "MOD=", "Sql SELECT 1", "Config=x.ini",
        "fiel=Name", "verbose=0", "h=1", "Password secret", "pwd", "user: bob=x", "S3cr3t"}) {
    params.Add(entry);
  }
  params.Add(std::string(100, 'x'));  // a long line is not echoed whole
  TSettings settings = InitialSettings("today");
  std::vector<std::string> warnings;
  EXPECT_EQ(ApplyParams(settings, params, [&](const std::string& w) { warnings.push_back(w); }),
            ParamsOutcome::kContinue);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "unknown option \"Tpye\" ignored; did you mean \"type\"?",
                          "option \"m\": \"12x\" is not a number, ignored",
                          "option \"MOD\": \"\" is not a number, ignored",
                          "\"Sql ...\" ignored: not an option (name=value); write it as Sql=value",
                          "option \"Config\" ignored: name a configuration file on the command line as "
                          "--config=file, in lower case",
                          "unknown option \"fiel\" ignored; did you mean \"file\" or \"field\"?",
                          "unknown option \"h\" ignored",
                          // Nothing after the first word shows: it may be a value.
                          "\"Password ...\" ignored: not an option (name=value); write it as Password=value",
                          "option \"pwd\" ignored: it has no value; write it as pwd=value",
                          "unknown option \"user ...\" ignored; write it as user=value",
                          "\"S3cr3t\" ignored: not an option (name=value)",
                          "\"" + std::string(60, 'x') + " ...\" ignored: not an option (name=value)",
                      }));
  // The entries do what they did before.
  EXPECT_EQ(settings.perExport.pSql, "Select X");
  EXPECT_EQ(settings.global.pMod, 16);
  EXPECT_EQ(settings.global.pType, "TAB/HEAD");
  EXPECT_EQ(settings.global.configFile, "");
}

TEST(OptionTable, ConfigNamesAreNotOptions) {
  App a({"--Config=x.ini", "CFG=y.ini"});
  EXPECT_EQ(a.app->SetParams(), ParamsOutcome::kContinue);
  EXPECT_EQ(a.app->Settings().global.configFile, "");
  EXPECT_EQ(a.app->Settings().global.pMdb, "");
}

}  // namespace
}  // namespace tablorn
