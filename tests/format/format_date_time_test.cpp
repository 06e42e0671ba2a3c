/*
 * Checks the text that date pictures give, case by case against literal results. The fixture holds
 * one RegionalSettings, which Use and UseCodePage change in part, and its short-named methods pass
 * it on to the library functions. GoogleTest makes a new fixture for each test, so every test
 * starts from the defaults. Later tests cover errors, nested pictures and the 255-character limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "format/date_time.h"
#include "format/format_date_time.h"
#include "ulib/error.h"

namespace tablorn {
namespace {

// At(2015, 1, 5, 21) is day 42009 plus 75600000 ms, so 42009.875.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return EncodeDateTime(DateToDayNumber(y, mo, d), ((h * 60LL + mi) * 60 + s) * 1000 + ms);
}

struct FormatCase {
  const char* format;
  const char* text;
};

// Formats under the fixture's settings: the defaults unless a test sets others.
class FormatDateTimeTest : public testing::Test {
 protected:
  // Copies the settings and leaves the code page as it was. A test that changes its own struct
  // afterwards must call Use again for the change to count.
  void Use(const TFormatSettings& settings) { regional_.format = settings; }
  void UseCodePage(const CodePage& codePage) { regional_.codePage = codePage; }

  // The methods hide the library functions of the same name, so the calls need the tablorn::
  // prefix; without it the lookup would stop at the method, which takes no settings.
  std::string FormatDateTime(std::string_view format, TDateTime value) const {
    return tablorn::FormatDateTime(format, value, regional_);
  }
  void AppendFormatDateTime(std::string& out, std::string_view format, TDateTime value) const {
    tablorn::AppendFormatDateTime(out, format, value, regional_);
  }
  std::string DateToStr(TDateTime value) const { return tablorn::DateToStr(value, regional_); }
  std::string DateTimeToStr(TDateTime value) const { return tablorn::DateTimeToStr(value, regional_); }

 private:
  RegionalSettings regional_;
};

TEST_F(FormatDateTimeTest, TokensWithDefaultSettings) {
  // Day, month, hour, minute and second all have one digit, so a missing or extra leading zero
  // shows. Month 1 and minute 5 differ, which tells the two meanings of m apart.
  const TDateTime v = At(2015, 1, 5, 9, 5, 3, 7);  // a Monday
  // clang-format off
  const FormatCase cases[] = {
      {"d", "5"}, {"dd", "05"}, {"ddd", "Mon"}, {"dddd", "Monday"}, {"ddddd", "1/5/15"},
      {"dddddd", "January 5, 2015"}, {"DDDDDDD", "January 5, 2015"},
      {"m", "1"}, {"mm", "01"}, {"mmm", "Jan"}, {"mmmm", "January"}, {"MMMMM", "January"},
      {"y", "15"}, {"yy", "15"}, {"yyy", "2015"}, {"yyyy", "2015"}, {"yyyyy", "2015"},
      {"h", "9"}, {"hh", "09"}, {"hhh", "09"}, {"n", "5"}, {"nn", "05"}, {"s", "3"}, {"ss", "03"},
      {"z", "7"}, {"zz", "007"}, {"zzz", "007"},
      {"t", "9:05"}, {"tt", "9:05:03"}, {"c", "1/5/15 9:05:03"}, {"", "1/5/15 9:05:03"},
      {"f", "1/5/15 9:05:03"}, {"C", "1/5/15 9:05:03"},
      // m is the minute right after an h token, else the month.
      {"h:m", "9:5"}, {"h:mm", "9:05"}, {"hh'h'mm", "09h05"}, {"hh mm", "09 01"}, {"hmm", "905"},
      {"t mm", "9:05 01"}, {"mm:ss", "01:03"},
      // Quoted text, separators, copied characters, blanks.
      {"'d'\"m\"", "dm"}, {"yyyy 'at' h", "2015 at 9"}, {"'unclosed d", "unclosed d"},
      {"[h]", "[9]"}, {"x-q#", "x-q#"}, {"e g", "e g"}, {"d  m", "5  1"}, {"dd/mm/yyyy", "05/01/2015"},
      // AM/PM markers switch the hours to the 12-hour clock.
      {"h:nn ampm", "9:05 AM"}, {"hh AM/PM", "09 AM"}, {"h am/pm", "9 am"}, {"h a/p", "9 a"},
      {"h A/P", "9 A"}, {"h 'ampm'", "9 ampm"},
  };
  // clang-format on
  for (const FormatCase& c : cases) EXPECT_EQ(FormatDateTime(c.format, v), c.text) << "format " << c.format;
}

// With a marker, hour 21 becomes 9 PM, 12 stays 12 PM and 0 becomes 12 in the morning. The marker
// may stand after the hours it changes, so it must be known before they are written.
TEST_F(FormatDateTimeTest, TwelveHourClockAfterNoonAndMidnight) {
  EXPECT_EQ(FormatDateTime("h:nn ampm", At(2015, 1, 5, 21)), "9:00 PM");
  EXPECT_EQ(FormatDateTime("hh:nn AM/PM", At(2015, 1, 5, 12, 30)), "12:30 PM");
  EXPECT_EQ(FormatDateTime("h:nn a/p", At(2015, 1, 5, 0, 30)), "12:30 a");
  EXPECT_EQ(FormatDateTime("h:nn", At(2015, 1, 5, 21)), "21:00");
  // The marker also holds for the times that tokens expand to.
  EXPECT_EQ(FormatDateTime("tt ampm", At(2015, 1, 5, 21, 5, 3)), "9:05:03 PM");
  // Without a marker the same expansion uses the 24-hour clock again, so nothing stays set from
  // the call before.
  EXPECT_EQ(FormatDateTime("tt", At(2015, 1, 5, 21, 5, 3)), "21:05:03");
}

// An a outside quotes must begin a whole marker: "am" lacks its "pm" or "/pm", and "a/" its "p".
TEST_F(FormatDateTimeTest, StrayAIsAnError) {
  for (const char* format : {"yyyy a", "am", "a/", "d Apr"}) {
    try {
      FormatDateTime(format, At(2015, 1, 5));
      ADD_FAILURE() << "no error for " << format;
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "Illegal character in format string");
    }
  }
  // A short date picture with a stray a fails through every route to it.
  TFormatSettings s;
  s.ShortDateFormat = "dd a";
  Use(s);
  EXPECT_THROW(DateToStr(At(2015, 1, 5)), Error);
  EXPECT_THROW(DateTimeToStr(At(2015, 1, 5)), Error);
  // The dd before the stray a could already have written "05 ", but a failed call must leave the
  // string as it was.
  std::string out = "kept";
  EXPECT_THROW(AppendFormatDateTime(out, "c", At(2015, 1, 5)), Error);
  EXPECT_EQ(out, "kept");
}

TEST_F(FormatDateTimeTest, DateAndTimeOfDayRules) {
  const TDateTime christmas = At(2015, 12, 24);
  EXPECT_EQ(DateTimeToStr(christmas), "12/24/15");
  EXPECT_EQ(DateTimeToStr(At(2015, 12, 24, 0, 0, 1)), "12/24/15 0:00:01");
  EXPECT_EQ(DateTimeToStr(At(2015, 12, 24, 0, 0, 0, 500)), "12/24/15");  // milliseconds do not count
  EXPECT_EQ(DateTimeToStr(At(2015, 12, 24, 10, 30)), "12/24/15 10:30:00");
  // At midnight "f" still writes the time that DateTimeToStr leaves out.
  EXPECT_EQ(FormatDateTime("f", christmas), "12/24/15 0:00:00");
  EXPECT_EQ(DateToStr(At(2015, 12, 24, 10, 30)), "12/24/15");
  EXPECT_EQ(FormatDateTime("tt", At(2015, 12, 24, 9, 5, 3)), "9:05:03");
  // Just before midnight rounds to the next day.
  EXPECT_EQ(DateTimeToStr(42362 + 86399999.6 / 86400000), "12/25/15");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn", -1.5), "1899-12-29 12:00");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd yy", At(1, 1, 1)), "0001-01-01 01");
}

TEST_F(FormatDateTimeTest, SeparatorsAndLeadingZeroComeFromTheSettings) {
  TFormatSettings s;
  s.DateSeparator = ".";
  s.TimeSeparator = "-";
  s.ShortDateFormat = "dd/MM/yyyy";
  s.LongTimeFormat = "hh:nn:ss";
  Use(s);
  const TDateTime v = At(2015, 12, 24, 9, 5, 3);
  EXPECT_EQ(DateTimeToStr(v), "24.12.2015 09-05-03");
  EXPECT_EQ(FormatDateTime("d/m h:n", v), "24.12 9-5");
  // Within quotes the two characters are copied, not replaced by the separators.
  EXPECT_EQ(FormatDateTime("'/:'", v), "/:");
  EXPECT_EQ(DateTimeToStr(At(2015, 12, 24, 21)), "24.12.2015 21-00-00");
}

TEST_F(FormatDateTimeTest, ShortDatePictures) {
  const TDateTime v = At(2015, 12, 24);
  TFormatSettings s;
  // clang-format off
  const FormatCase cases[] = {
      {"dd.MM.yyyy", "24.12.2015"}, {"M/d/yyyy", "12-24-2015"}, {"yyyy-MM-dd", "2015-12-24"},
      {"d. MMMM y", "24. December 15"}, {"dddd, d MMM yyyy", "Thursday, 24 Dec 2015"},
  };
  // clang-format on
  s.DateSeparator = "-";
  for (const FormatCase& c : cases) {
    s.ShortDateFormat = c.format;
    Use(s);
    EXPECT_EQ(DateToStr(v), c.text) << "picture " << c.format;
    // The value is at midnight, so the date stands alone here too.
    EXPECT_EQ(DateTimeToStr(v), c.text) << "picture " << c.format;
  }
}

TEST_F(FormatDateTimeTest, ExpansionStopsTwoLevelsDown) {
  TFormatSettings s;
  s.ShortDateFormat = "dd ddddd";  // refers to itself
  s.LongTimeFormat = "hh:nn tt";
  Use(s);
  const TDateTime v = At(2015, 1, 5, 9, 5);
  // The token expands to "dd ddddd", which writes "05 "; the ddddd inside that expansion is one
  // level too deep and writes nothing.
  EXPECT_EQ(FormatDateTime("ddddd", v), "05 ");
  // The date gives "05 ", then comes the blank between date and time, then "09:05 ", whose inner
  // tt is dropped likewise.
  EXPECT_EQ(FormatDateTime("c", v), "05  09:05 ");
  EXPECT_EQ(FormatDateTime("tt", v), "09:05 ");
  // In time context m is the minute.
  s.LongTimeFormat = "mm.ss";
  Use(s);
  // Reached through tt, mm is minute 5; given directly below, it is month 1.
  EXPECT_EQ(FormatDateTime("tt", v), "05.00");
  EXPECT_EQ(FormatDateTime("mm.ss", v), "01.00");
}

TEST_F(FormatDateTimeTest, ResultStopsAt255Characters) {
  const TDateTime v = At(2015, 1, 5);
  const std::string x250(250, 'x');
  EXPECT_EQ(FormatDateTime(std::string(300, 'x'), v), std::string(255, 'x'));
  // A piece that does not fit is left out whole; later smaller ones still fit.
  EXPECT_EQ(FormatDateTime(x250 + "'0123456789'd", v), x250 + "5");
  // "January" would make 257 characters and is dropped, while the blank and "2015" bring the text
  // to exactly 255.
  EXPECT_EQ(FormatDateTime(x250 + "mmmm yyyy", v), x250 + " 2015");
  std::string out = "row\t";
  // The limit applies to the appended text alone: the four characters already there do not count.
  AppendFormatDateTime(out, std::string(300, 'x'), v);
  EXPECT_EQ(out, "row\t" + std::string(255, 'x'));
}

TEST_F(FormatDateTimeTest, LimitCountsCharactersNotBytesInUtf8) {
  UseCodePage(CodePage{TextMode::Utf8, "UTF-8"});
  const TDateTime v = At(2015, 3, 5);
  TFormatSettings s;
  s.LongMonthNames[2] = "M\xC3\xA4rz";
  Use(s);
  const std::string x251(251, 'x');
  EXPECT_EQ(FormatDateTime(x251 + "mmmm", v), x251 + "M\xC3\xA4rz");  // 255 characters, 256 bytes
  // A copied character is never split.
  const std::string x254(254, 'x');
  // The first ä is character 255, though its two bytes end at byte 256; the second is left out
  // with both its bytes.
  EXPECT_EQ(FormatDateTime(x254 + "\xC3\xA4\xC3\xA4", v), x254 + "\xC3\xA4");
  UseCodePage(CodePage{TextMode::SingleByte, "ISO-8859-1"});
  // 251 and 5 make 256, one too many, so the whole name is dropped.
  EXPECT_EQ(FormatDateTime(x251 + "mmmm", v), x251);  // here 5 bytes are 5 characters
}

}  // namespace
}  // namespace tablorn
