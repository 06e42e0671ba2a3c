#include "app/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

std::vector<std::string> RepeatWarnings(const TIniFile& ini) {
  std::vector<std::string> warnings;
  ini.RepeatedSectionWarnings([&](const std::string& warning) { warnings.push_back(warning); });
  return warnings;
}

TEST(IniFile, EveryLaterSectionOfARepeatedNameIsWarnedAbout) {
  const TIniFile ini("run.ini", "; comment\n[A]\nSql=1\n[B]\n[a]\nSql=2\n[]\n[]\n\n[A]\n;x\n; comment\n");
  EXPECT_EQ(RepeatWarnings(ini),
            (std::vector<std::string>{
                "config-file run.ini: section [a] of line 5 repeats the name of [A] of line 2; its keys "
                "are not run, those of line 2 are run again",
                "config-file run.ini: section [A] of line 10 repeats the name of [A] of line 2; its keys "
                "are not run, those of line 2 are run again"}));
  EXPECT_EQ(RepeatWarnings(TIniFile("x.ini", "[A]\n[B]\n[C]\n")), std::vector<std::string>{});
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
  // Comment lines do nothing, so they are not kept.
  EXPECT_EQ(Section(l, "S"), (std::vector<std::string>{"Sql", "#Table=x", "Name=value = more"}));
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

// The run error a file gives, or "" when it is read.
std::string ReadError(const std::string& path, const CodePage& codePage = CodePage()) {
  try {
    TIniFile ini(path, codePage);
    return "";
  } catch (const Error& failure) {
    EXPECT_EQ(failure.Kind(), ErrorKind::kRunError) << failure.what();
    return failure.what();
  }
}

TEST(IniFile, OnlyRegularFilesAreReadAndNothingWaitsForAWriter) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string what;
  } cases[] = {
      {dir.Path(), "a directory"},
      {dir.File("fifo"), "a FIFO"},  // no writer: opening it must not wait for one
      {"/dev/zero", "a character device"},
      {"/dev/null", "a character device"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadError(c.path),
              "Error: the config-file \"" + c.path + "\" is " + c.what + ", not a regular file; nothing is written");
  }
}

TEST(IniFile, ALargerFileThanTheLimitIsRefused) {
  const std::string limit =
      "Error: the config-file \"x.ini\" is larger than 8388608 bytes (8 MiB), the limit of a "
      "configuration file; nothing is written";
  test::TempDir dir;
  // Comment lines up to the limit are read, and kept in no more than the text.
  std::string text = "[S]\nSql=1\n";
  text.resize(TIniFile::kMaxFileBytes, ';');
  test::WriteFile(dir.File("x.ini"), text);
  EXPECT_EQ(ReadError(dir.File("x.ini")), "");
  test::WriteFile(dir.File("x.ini"), text + "\n");
  EXPECT_EQ(ReadError(dir.File("x.ini")), "Error: the config-file \"" + dir.File("x.ini") +
                                              "\" is larger than 8388608 bytes (8 MiB), the limit of a "
                                              "configuration file; nothing is written");
  try {
    TIniFile("x.ini", text + "\n");
    ADD_FAILURE() << "no failure";
  } catch (const Error& failure) {
    EXPECT_EQ(std::string(failure.what()), limit);
  }
}

// `utf8` as UTF-16 with its byte order mark (ASCII and two-byte UTF-8, and
// one character beyond the BMP as its surrogates).
std::string Utf16(std::string_view utf8, bool little) {
  std::u16string units;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      units += static_cast<char16_t>(b);
      ++i;
    } else if (b < 0xE0) {
      units += static_cast<char16_t>(((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      i += 2;
    } else if (b < 0xF0) {
      units += static_cast<char16_t>(((b & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                                     (static_cast<unsigned char>(utf8[i + 2]) & 0x3F));
      i += 3;
    } else {
      units += u"\U0001F600";  // the only four-byte character the cases use
      i += 4;
    }
  }
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t u : units) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    out += little ? std::string{lo, hi} : std::string{hi, lo};
  }
  return out;
}

TEST(IniFile, Utf16FilesAreReadInTheLocalesCharacterSet) {
  test::TempDir dir;
  const CodePage latin1{TextMode::SingleByte, "ISO-8859-1"};
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    test::WriteFile(dir.File("x.ini"), Utf16("[S]\r\nSql=SELECT '\xC3\xA4 \xF0\x9F\x98\x80'\r\nTable=t\r\n", little));
    TIniFile utf8(dir.File("x.ini"));
    TParamList values;
    utf8.ReadSectionValues("S", values);
    EXPECT_EQ(Entries(values), (std::vector<std::string>{"Sql=SELECT '\xC3\xA4 \xF0\x9F\x98\x80'", "Table=t"}));

    test::WriteFile(dir.File("x.ini"), Utf16("[S]\nSql=SELECT '\xC3\xA4'\n", little));
    TIniFile single(dir.File("x.ini"), latin1);
    single.ReadSectionValues("S", values);
    EXPECT_EQ(Entries(values), (std::vector<std::string>{"Sql=SELECT '\xE4'"}));

    const std::string encoding = little ? "UTF-16 (little-endian)" : "UTF-16 (big-endian)";
    test::WriteFile(dir.File("x.ini"), Utf16("[S]\nSql=SELECT '\xE2\x82\xAC'\n", little));
    EXPECT_EQ(ReadError(dir.File("x.ini"), latin1),
              "Error: the config-file \"" + dir.File("x.ini") + "\" is " + encoding +
                  " text, and line 2 holds a character that the character set ISO-8859-1 does not have; nothing is "
                  "written");
    // A lone high surrogate on line 3.
    std::string broken = Utf16("[S]\n\nSql=x", little);
    broken += little ? std::string("\x00\xD8", 2) : std::string("\xD8\x00", 2);
    broken += Utf16("\n", little).substr(2);
    test::WriteFile(dir.File("x.ini"), broken);
    EXPECT_EQ(ReadError(dir.File("x.ini")),
              "Error: the config-file \"" + dir.File("x.ini") + "\" is " + encoding +
                  " text, and line 3 holds broken UTF-16 (a lone surrogate or an odd last byte); nothing is written");
  }
}

}  // namespace
}  // namespace tablorn
