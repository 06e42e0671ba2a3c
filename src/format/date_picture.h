// A date picture compiled once for the run's regional settings, for formatting many values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "format/date_time.h"
#include "format/regional_settings.h"

namespace tablorn {

// The picture read once into steps: what AppendFormatDateTime decides from
// the picture and the settings alone (tokens, expansions, quoted text, the
// 12-hour clock, names and their lengths) is settled here, so that a value
// only has its fields written.
class DatePicture {
 public:
  DatePicture(std::string_view picture, const RegionalSettings& regional);

  // Appends exactly what AppendFormatDateTime(out, picture, value, regional)
  // appends, with the same errors; allocates nothing once `out` has room.
  void Append(std::string& out, TDateTime value) const;

 private:
  enum class Op : uint8_t {
    kText,       // pieces_[arg]
    kDayName,    // pieces_[arg + day of the week - 1]
    kMonthName,  // pieces_[arg + month - 1]
    kAmPm,       // pieces_[arg] before noon, pieces_[arg + 1] after
    kDay,        // numbers, at least `width` digits
    kMonth,
    kYear2,   // the year's last two digits
    kYear,    // the whole year
    kHour,    // 0 to 23
    kHour12,  // 1 to 12
    kMinute,
    kSecond,
    kMillisecond,
    kSkipAtMidnight,  // skips the next `arg` steps when hours, minutes and seconds are 0
    kIllegal,         // a stray "a": the value cannot be formatted
  };
  struct Step {
    Op op;
    uint8_t width;
    uint32_t arg;
  };
  struct Piece {
    uint32_t offset;  // in texts_
    uint32_t length;
    uint32_t chars;  // characters of the code page, for the length limit
  };
  struct Level;

  void Compile(std::string_view picture, Level level, const TFormatSettings& settings);
  void CompileAt(std::string_view picture, size_t& i, Level level, const TFormatSettings& settings, char& previous);
  void CompileToken(char letter, size_t count, Level level, const TFormatSettings& settings, char previous);
  uint32_t AddPiece(std::string_view text, bool ascii);
  void AddText(std::string_view text, bool ascii) { steps_.push_back({Op::kText, 0, AddPiece(text, ascii)}); }

  bool utf8_;
  std::vector<Step> steps_;
  std::vector<Piece> pieces_;
  std::string texts_;
};

}  // namespace tablorn
