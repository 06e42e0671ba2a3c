#include "app/ini_file.h"

#include <gtest/gtest.h>

#include "app/param_entries.h"

#include "app/failures.h"
#include "support/run_program.h"

namespace tablorn {
namespace {

using test::Entries;

struct Loaded {
  std::vector<std::string> sections;
  TIniFile ini;
};

Loaded Load(const std::string& text) {
  test::TempDir dir;
  test::WriteFile(dir.File("x.ini"), text);
  TIniFile ini(dir.File("x.ini"));
  std::vector<std::string> sections;
  ini.ReadSections(sections);
  return Loaded{sections, std::move(ini)};
}

std::vector<std::string> Section(const Loaded& loaded, const std::string& name) {
  TParamList values;
  values.Add("stale=1");
  loaded.ini.ReadSectionValues(name, values);
  return Entries(values);
}

TEST(IniFile, ReadsSectionsAndKeysInFileOrder) {
  const Loaded l = Load("[Export1]\r\nSql = SELECT 1 \r\n\r\n  Table=t1\n[Export2]\rSql=SELECT 2");
  EXPECT_EQ(l.sections, (std::vector<std::string>{"Export1", "Export2"}));
  EXPECT_EQ(Section(l, "export1"), (std::vector<std::string>{"Sql=SELECT 1", "Table=t1"}));
  EXPECT_EQ(Section(l, "EXPORT2"), (std::vector<std::string>{"Sql=SELECT 2"}));
  EXPECT_EQ(Section(l, "missing"), std::vector<std::string>{});
}

TEST(IniFile, RepeatedNamesAreListedAndSelectTheFirstSection) {
  const Loaded l = Load("[A]\nSql=first\n[a]\nSql=second\n[]\nSql=empty\n");
  EXPECT_EQ(l.sections, (std::vector<std::string>{"A", "a", ""}));
  EXPECT_EQ(Section(l, "a"), (std::vector<std::string>{"Sql=first"}));
  EXPECT_EQ(Section(l, ""), std::vector<std::string>{});
}

TEST(IniFile, EveryLaterSectionOfARepeatedNameIsWarnedAbout) {
  const TIniFile ini("run.ini", "; comment\n[A]\nSql=1\n[B]\n[a]\nSql=2\n[]\n[]\n\n[A]\n;x\n; comment\n");
  EXPECT_EQ(ini.RepeatedSectionWarnings(),
            (std::vector<std::string>{
                "config-file run.ini: section [a] of line 5 repeats the name of [A] of line 2; its keys "
                "are not run, those of line 2 are run again",
                "config-file run.ini: section [A] of line 10 repeats the name of [A] of line 2; its keys "
                "are not run, those of line 2 are run again"}));
  EXPECT_EQ(TIniFile("x.ini", "[A]\n[B]\n[C]\n").RepeatedSectionWarnings(), std::vector<std::string>{});
}

TEST(IniFile, QuotedValuesLoseOnePairOfQuotes) {
  const Loaded l = Load("[S]\nSql=\"SELECT 1\"\nTable=\" x \"\nA='it'\nB=\"'x'\"\nC=\"x'\nD=\"\n");
  EXPECT_EQ(Section(l, "S"),
            (std::vector<std::string>{"Sql=SELECT 1", "Table= x ", "A=it", "B='x'", "C=\"x'", "D=\""}));
}

TEST(IniFile, CommentsAndLinesWithoutEquals) {
  const Loaded l = Load(
      "# before any section: dropped\n"
      "orphan=1\n"
      "[S]\n"
      ";Sql=SELECT 1\n"
      "Sql\n"
      "#Table=x\n"
      "Name = value = more\n");
  EXPECT_EQ(l.sections, (std::vector<std::string>{"S"}));
  EXPECT_EQ(Section(l, "S"), (std::vector<std::string>{";Sql=SELECT 1=", "Sql", "#Table=x", "Name=value = more"}));
}

TEST(IniFile, LeadingCommentStartsACommentSectionThatIsNotListed) {
  const Loaded l = Load("; settings\nSql=SELECT 1\n[S]\nTable=t\n");
  EXPECT_EQ(l.sections, (std::vector<std::string>{"S"}));
  EXPECT_EQ(Section(l, "; settings"), std::vector<std::string>{});
}

TEST(IniFile, ByteOrderMarkBeforeTheFirstHeaderIsIgnored) {
  const Loaded l = Load("\xEF\xBB\xBF[S]\nSql=SELECT \xC3\xA4\n");
  EXPECT_EQ(l.sections, (std::vector<std::string>{"S"}));
  EXPECT_EQ(Section(l, "S"), (std::vector<std::string>{"Sql=SELECT \xC3\xA4"}));
}

TEST(IniFile, SectionNamesAreNotTrimmedInsideTheBrackets) {
  const Loaded l = Load("  [ A ]  \nSql=1\n");
  EXPECT_EQ(l.sections, (std::vector<std::string>{" A "}));
  EXPECT_EQ(Section(l, "A"), std::vector<std::string>{});
}

TEST(IniFile, UnreadableFileIsAnUnexpectedFailure) {
  test::TempDir dir;
  try {
    TIniFile ini(dir.Path());  // a directory cannot be read as a file
    FAIL() << "no failure";
  } catch (const Error& failure) {
    EXPECT_EQ(failure.Kind(), ErrorKind::kFileOpen);
    EXPECT_EQ(std::string(failure.what()), "Unable to open file \"" + dir.Path() + "\": Is a directory");
  }
}

}  // namespace
}  // namespace tablorn
