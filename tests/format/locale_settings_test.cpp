#include <gtest/gtest.h>

#include "format/date_time.h"
#include "format/format_date_time.h"
#include "format/format_settings.h"
#include "format/number_text.h"
#include "support/locale_scope.h"

namespace tablorn {
namespace {

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return EncodeDateTime(DateToDayNumber(y, mo, d), ((h * 60LL + mi) * 60 + s) * 1000);
}

TEST(LocaleSettings, CLocaleGivesExactlyTheDefaults) {
  for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
    test::LocaleScope locale(name);
    ASSERT_LOCALE(locale, name);
    const RegionalSettings& r = locale.Regional();
    EXPECT_TRUE(r.format == TFormatSettings{}) << name;
    EXPECT_EQ(DateTimeToStr(At(2015, 12, 24, 9, 5, 3), r), "12/24/15 9:05:03") << name;
    EXPECT_EQ(FloatToStr(1.5, r.format.DecimalSeparator), "1.5") << name;
  }
}

TEST(LocaleSettings, GermanCommaDecimalAndDotDates) {
  test::LocaleScope locale("de_DE.UTF-8");
  ASSERT_LOCALE(locale, "de_DE.UTF-8");
  const RegionalSettings& r = locale.Regional();
  const TFormatSettings& s = r.format;
  EXPECT_EQ(s.DecimalSeparator, ',');
  EXPECT_EQ(s.DateSeparator, ".");
  EXPECT_EQ(s.TimeSeparator, ":");
  EXPECT_EQ(s.ShortDateFormat, "dd.MM.yyyy");
  EXPECT_EQ(s.LongDateFormat, "mmmm d, yyyy");  // the locale has no long date picture
  EXPECT_EQ(s.ShortTimeFormat, "hh:nn");
  EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");
  EXPECT_EQ(s.ShortMonthNames[2], "M\xC3\xA4r");
  EXPECT_EQ(s.LongMonthNames[11], "Dezember");
  EXPECT_EQ(s.ShortDayNames[0], "So");
  EXPECT_EQ(s.LongDayNames[6], "Samstag");
  EXPECT_EQ(s.TimeAMString, "");  // the locale's own (empty) AM/PM texts
  EXPECT_EQ(s.TimePMString, "");

  EXPECT_EQ(FloatToStr(1.5, r.format.DecimalSeparator), "1,5");
  EXPECT_EQ(FloatToStr(1234.5678, r.format.DecimalSeparator), "1234,5678");
  EXPECT_EQ(DateToStr(At(2015, 12, 24, 9, 5, 3), r), "24.12.2015");
  EXPECT_EQ(DateTimeToStr(At(2015, 12, 24, 9, 5, 3), r), "24.12.2015 09:05:03");
  EXPECT_EQ(DateTimeToStr(At(2015, 12, 24), r), "24.12.2015");
  EXPECT_EQ(FormatDateTime("tt", At(2015, 12, 24, 21), r), "21:00:00");
  EXPECT_EQ(FormatDateTime("dddd, d. mmmm yyyy", At(2015, 3, 1), r), "Sonntag, 1. M\xC3\xA4rz 2015");
}

TEST(LocaleSettings, GermanSingleByteNames) {
  test::LocaleScope locale("de_DE.ISO-8859-1");
  ASSERT_LOCALE(locale, "de_DE.ISO-8859-1");
  const RegionalSettings& r = locale.Regional();
  EXPECT_EQ(r.format.ShortMonthNames[2], "M\xE4r");
  EXPECT_EQ(FormatDateTime("mmmm", At(2015, 3, 1), r), "M\xE4rz");
  EXPECT_EQ(FloatToStr(-0.5, r.format.DecimalSeparator), "-0,5");
}

TEST(LocaleSettings, TwelveHourLocaleStillWrites24HourTimes) {
  test::LocaleScope locale("en_US.UTF-8");
  ASSERT_LOCALE(locale, "en_US.UTF-8");
  const RegionalSettings& r = locale.Regional();
  const TFormatSettings& s = r.format;
  EXPECT_EQ(s.DecimalSeparator, '.');
  EXPECT_EQ(s.DateSeparator, "/");
  EXPECT_EQ(s.ShortDateFormat, "MM/dd/yyyy");
  EXPECT_EQ(s.LongTimeFormat, "hh:nn:ss");  // from %r: the hour has a leading zero
  EXPECT_EQ(s.TimeAMString, "AM");
  EXPECT_EQ(s.TimePMString, "PM");
  EXPECT_EQ(DateTimeToStr(At(2015, 12, 24, 9, 5, 3), r), "12/24/2015 09:05:03");
  EXPECT_EQ(DateTimeToStr(At(2015, 12, 24, 21), r), "12/24/2015 21:00:00");
  EXPECT_EQ(FormatDateTime("hh:nn ampm", At(2015, 12, 24, 21), r), "09:00 PM");
  EXPECT_EQ(FloatToStr(2.5, r.format.DecimalSeparator), "2.5");
}

TEST(LocaleSettings, FrenchDayFirstWithSlashes) {
  test::LocaleScope locale("fr_FR.UTF-8");
  ASSERT_LOCALE(locale, "fr_FR.UTF-8");
  const RegionalSettings& r = locale.Regional();
  EXPECT_EQ(r.format.ShortDateFormat, "dd/MM/yyyy");
  EXPECT_EQ(DateToStr(At(2015, 12, 24), r), "24/12/2015");
  EXPECT_EQ(FloatToStr(0.125, r.format.DecimalSeparator), "0,125");
}

TEST(LocaleSettings, MissingLocaleIsReported) {
  test::LocaleScope locale("xx_NOWHERE.UTF-8");
  EXPECT_FALSE(locale.ok());
  EXPECT_TRUE(locale.Regional() == RegionalSettings{});
}

}  // namespace
}  // namespace tablorn
