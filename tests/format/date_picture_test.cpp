/*
 * Checks that a DatePicture, built from a picture and regional settings, appends the same text as
 * AppendFormatDateTime does for that picture. No expected text is written down: Compiled and
 * Interpreted run the two on the same value, and ExpectSameAsInterpreter compares their strings
 * over Pictures and Values. Errors become text too, so a picture that fails must fail on both
 * sides with the same message. The tests repeat this under hand-made settings and those of several
 * locales.
 */
#include "format/date_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/date_time.h"
#include "format/format_date_time.h"
#include "support/locale_scope.h"
#include "ulib/error.h"

namespace tablorn {
namespace {

// The 60LL makes the sum 64-bit; 9:05:03.007 gives (9 * 60 + 5) * 60 + 3 = 32703 seconds, so
// 32703007 ms.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return EncodeDateTime(DateToDayNumber(y, mo, d), ((h * 60LL + mi) * 60 + s) * 1000 + ms);
}

// What the interpreter gives: the text, or the error's message.
std::string Interpreted(std::string_view picture, TDateTime value, const RegionalSettings& regional) {
  // The text starts non-empty, so the comparison also covers what becomes of content already in
  // the string, and what an error leaves there.
  std::string out = "<";
  try {
    AppendFormatDateTime(out, picture, value, regional);
  } catch (const Error& e) {
    return out + "|error: " + e.what();
  }
  return out;
}

// Append alone runs inside the try. The caller builds the DatePicture outside it, so for a picture
// with a stray a the constructor must not throw but leave the error to Append.
std::string Compiled(const DatePicture& picture, TDateTime value) {
  std::string out = "<";
  try {
    picture.Append(out, value);
  } catch (const Error& e) {
    return out + "|error: " + e.what();
  }
  return out;
}

// Every token in every repeat count, the expansions, quotes, markers and
// separators, the pictures the locales give, and pictures past the
// 255-character limit.
std::vector<std::string> Pictures(const RegionalSettings& regional) {
  std::vector<std::string> pictures = {
      "",
      "c",
      "C",
      "f",
      "t",
      "tt",
      "ttt",
      "ddddd",
      "dddddd",
      "h:m",
      "h:mm",
      "hh'h'mm",
      "hh mm",
      "hmm",
      "t mm",
      "mm:ss",
      "'d'\"m\"",
      "yyyy 'at' h",
      "'unclosed d",
      "\"unclosed",
      "[h]",
      "x-q#",
      "e g",
      "d  m",
      "dd/mm/yyyy",
      "h:nn ampm",
      "hh AM/PM",
      "h am/pm",
      "h a/p",
      "h A/P",
      "h 'ampm'",
      "AMPM h",
      "yyyy a",
      "am",
      "a/",
      "d Apr",
      "c ampm",
      "ddddd tt a/p",
      "Mmm dD yYyY",
      "m h m",
      "h m",
      "h' 'm",
      "h:nn:ss.zzz",
      "€ d ü",
      "\xff\xfe d",
      std::string(300, 'x'),
      std::string(120, 'd') + std::string(120, ' ') + "mmmm",
      "dddd " + std::string(250, '-'),
      regional.format.ShortDateFormat,
      regional.format.LongDateFormat,
      regional.format.ShortTimeFormat,
      regional.format.LongTimeFormat,
  };
  for (char letter : std::string("cdfhmnstyzCDFHMNSTYZ")) {
    for (int count = 1; count <= 7; ++count) pictures.emplace_back(static_cast<size_t>(count), letter);
  }
  return pictures;
}

std::vector<TDateTime> Values() {
  return {
      At(2015, 1, 5, 9, 5, 3, 7),
      At(2015, 1, 5),
      At(2015, 1, 5, 0, 0, 0, 500),
      At(2015, 1, 5, 0, 0, 1),
      At(2015, 1, 5, 0, 1),
      At(2015, 12, 31, 23, 59, 59, 999),
      At(1899, 12, 30, 12),
      At(1, 1, 1),
      At(9999, 12, 31, 12, 0, 1),
      At(1898, 7, 4, 0, 30),
      At(2098, 2, 28, 12, 0),
      At(1930, 1, 1),
      -1.5,
      -700000.25,
      0.0,
      0.75,
      99999999.5,
      -99999999.5,
  };
}

// ASSERT_EQ leaves just this function at the first difference, so the calling test still goes on
// to its next settings. One DatePicture serves all values of a picture, which would expose
// anything one Append carried over to the next.
void ExpectSameAsInterpreter(const RegionalSettings& regional, const std::string& where) {
  for (const std::string& picture : Pictures(regional)) {
    const DatePicture compiled(picture, regional);
    for (TDateTime value : Values()) {
      ASSERT_EQ(Compiled(compiled, value), Interpreted(picture, value, regional))
          << where << ", picture \"" << picture << "\", value " << value;
    }
  }
  // The value that DecodeDateTime refuses fails alike.
  const DatePicture c("c", regional);
  EXPECT_EQ(Compiled(c, 1e9), Interpreted("c", 1e9, regional));
}

TEST(DatePicture, WritesWhatTheInterpreterWritesUnderEverySetting) {
  RegionalSettings defaults;
  ExpectSameAsInterpreter(defaults, "defaults");

  RegionalSettings german;
  german.format.ShortDateFormat = "dd.MM.yyyy";
  german.format.LongTimeFormat = "hh:nn:ss";
  german.format.DateSeparator = ".";
  ExpectSameAsInterpreter(german, "German");

  // Multi-byte names and separators, counted in characters by the limit.
  RegionalSettings names;
  names.format.DateSeparator = "／";
  names.format.TimeSeparator = "時";
  names.format.TimeAMString = "午前";
  names.format.TimePMString = "午後";
  // The name arrays count from 0 and the week starts on Sunday, so these are Monday and January.
  // The values on 2015-01-05, a Monday, use both.
  names.format.LongDayNames[1] = "Понедельник";
  names.format.LongMonthNames[0] = "Январь";
  names.format.LongDateFormat = "dddd, d. mmmm yyyy";
  ExpectSameAsInterpreter(names, "names");
  // Each byte now counts as one character towards the limit: Январь, six letters in twelve bytes,
  // takes twelve.
  names.codePage = {TextMode::SingleByte, "ISO-8859-1"};
  ExpectSameAsInterpreter(names, "names, single-byte");

  // Expansions that refer to themselves and to each other, a 12-hour time
  // inside "c", empty pictures, and a stray "a" only the time reaches.
  RegionalSettings nested;
  nested.format.ShortDateFormat = "dd ddddd c";
  nested.format.LongDateFormat = "";
  nested.format.ShortTimeFormat = "hh:nn AM/PM tt";
  nested.format.LongTimeFormat = "h:mm:ss ampm t";
  ExpectSameAsInterpreter(nested, "nested");
  RegionalSettings stray;
  stray.format.LongTimeFormat = "h a";
  stray.format.ShortDateFormat = "";
  ExpectSameAsInterpreter(stray, "stray a");
}

TEST(DatePicture, WritesWhatTheInterpreterWritesUnderTheTestLocales) {
  // German comes in two encodings, so names with umlauts, such as März, are compared both as
  // multi-byte and as single-byte text.
  for (const char* name : {"C", "de_DE.UTF-8", "de_DE.ISO-8859-1", "en_US.UTF-8", "fr_FR.UTF-8"}) {
    test::LocaleScope locale(name);
    ASSERT_LOCALE(locale, name);
    ExpectSameAsInterpreter(locale.Regional(), name);
  }
}

}  // namespace
}  // namespace tablorn
