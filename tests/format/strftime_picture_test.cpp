#include <gtest/gtest.h>

#include "format/locale_item.h"
#include "format/strftime_picture.h"

namespace tablorn {
namespace {

struct DateCase {
  const char* dFmt;
  const char* separator;  // text between the first two separated date fields
  const char* picture;
};

TEST(StrftimePicture, DateFormatsBecomePictures) {
  const DateCase cases[] = {
      {"%d.%m.%Y", ".", "dd.MM.yyyy"},
      {"%m/%d/%Y", "/", "MM/dd/yyyy"},
      {"%m/%d/%y", "/", "MM/dd/yy"},
      {"%Y-%m-%d", "-", "yyyy-MM-dd"},
      {"%F", "-", "yyyy-MM-dd"},
      {"%D", "/", "MM/dd/yy"},
      {"%-d/%-m/%y", "/", "d/M/yy"},
      {"%e.%m.%Y", ".", "d.MM.yyyy"},
      {"%d. %m. %y", ". ", "dd. MM. yy"},
      {"%d. %b %Y", ". ", "dd. MMM yyyy"},
      {"%A %d %B %Y", " ", "dddd dd MMMM yyyy"},
      {"%a %h %e", " ", "ddd MMM d"},
      {"%Ey/%Om/%Od", "/", "yy/MM/dd"},
      {"%C%y-%m", "-", "yyyy-MM"},
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "\xE5\xB9\xB4",
       "yyyy\xE5\xB9\xB4MM\xE6\x9C\x88"
       "dd\xE6\x97\xA5"},
      // Literal text that FormatDateTime would read as tokens is quoted.
      {"%d de %B de %Y", " de ", "dd\" de \"MMMM\" de \"yyyy"},
      {"%d.%m/%Y", ".", "dd.MM\"/\"yyyy"},
      {"%H:%d", "", "\":\"dd"},
      {"%d'%m", "'", "dd\"'\"MM"},
      {"%d\"%m", "\"", "dd'\"'MM"},
      {"%d%%%m", "%", "dd%MM"},
      // Conversions that would run together stay apart; others drop out.
      {"%d%e", "", "dd\"\"d"},
      {"%j %d", "", " dd"},
      {"", "", ""},
  };
  for (const DateCase& c : cases) {
    const std::string expanded = ExpandStrftimeComposites(c.dFmt, "");
    const std::string separator = FieldSeparatorText(expanded, false);
    EXPECT_EQ(separator, c.separator) << c.dFmt;
    const std::string slash = CharSettingFromItem(separator, true).value_or("/");
    EXPECT_EQ(DatePictureFromStrftime(expanded, slash), c.picture) << c.dFmt;
  }
}

struct TimeCase {
  const char* tFmt;
  const char* separator;
  bool leadingZero;
};

TEST(StrftimePicture, TimeSeparatorAndHourLeadingZero) {
  const TimeCase cases[] = {
      {"%H:%M:%S", ":", true},
      {"%T", ":", true},
      {"%R", ":", true},
      {"%r", ":", true},
      {"%I.%M.%S %p", ".", true},
      {"%k:%M", ":", false},
      {"%l:%M:%S %p", ":", false},
      {"%-H:%M", ":", false},
      {"%0k:%M", ":", true},
      {"kl. %H.%M %z", ".", true},
      {"%H\xE9\xBB\x9E%M\xE5\x88\x86%S\xE7\xA7\x92", "\xE9\xBB\x9E", true},
      {"%M", "", false},
  };
  for (const TimeCase& c : cases) {
    const std::string expanded = ExpandStrftimeComposites(c.tFmt, "%I:%M:%S %p");
    EXPECT_EQ(FieldSeparatorText(expanded, true), c.separator) << c.tFmt;
    EXPECT_EQ(HourHasLeadingZero(expanded), c.leadingZero) << c.tFmt;
  }
  EXPECT_EQ(ExpandStrftimeComposites("%r", "%l.%M %p"), "%l.%M %p");
  EXPECT_EQ(ExpandStrftimeComposites("%r", ""), "%I:%M:%S %p");
}

TEST(LocaleItem, CharacterAndTextSettingRules) {
  EXPECT_EQ(CharSettingFromItem(".", true), ".");
  EXPECT_EQ(CharSettingFromItem(". ", true), ".");
  EXPECT_EQ(CharSettingFromItem(" - ", true), " ");
  EXPECT_EQ(CharSettingFromItem(" -- ", true), std::nullopt);  // more than 3 characters
  EXPECT_EQ(CharSettingFromItem("", true), std::nullopt);
  // UTF-8 counts characters and keeps the first one whole.
  EXPECT_EQ(CharSettingFromItem("\xE5\xB9\xB4\xE5\xB9\xB4", true), "\xE5\xB9\xB4");
  EXPECT_EQ(CharSettingFromItem("\xE5\xB9\xB4\xE5\xB9\xB4", false), std::nullopt);

  EXPECT_EQ(TextSettingFromItem(std::string(255, 'x'), false), std::string(255, 'x'));
  EXPECT_EQ(TextSettingFromItem(std::string(256, 'x'), false), std::nullopt);
  std::string umlauts;
  for (int i = 0; i < 200; ++i) umlauts += "\xC3\xA4";
  EXPECT_EQ(TextSettingFromItem(umlauts, true), umlauts);  // 200 characters
  EXPECT_EQ(TextSettingFromItem(umlauts, false), std::nullopt);
  EXPECT_EQ(TextSettingFromItem("", true), "");
}

}  // namespace
}  // namespace tablorn
