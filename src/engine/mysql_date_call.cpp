// The MySQL back end's date functions: parts, DateAdd, DateDiff, DatePart, the clock, and Format with date pictures.
#include "engine/mysql_translator.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

bool Is(const std::string& name, const char* access) { return SameTextAscii(name, access); }

std::string DateArg(const std::string& name, const MysqlValue& v) {
  if (v.kind == Kind::kDate || v.kind == Kind::kNull) return v.sql;
  throw MysqlRefusal{name + " of a value that is not a date: Access reads it as one with the regional settings"};
}

std::string Interval(const std::string& name, const MysqlValue& v) {
  if (!v.literal) throw MysqlRefusal{name + " with an interval that is not a text literal"};
  return LowerAscii(*v.literal);
}

// The first day of the week as a number 1 (Sunday) to 7; only a literal
// reads alike (0 is the system's setting).
int FirstDay(const std::string& name, const std::vector<MysqlValue>& a, size_t at) {
  if (a.size() <= at) return 1;
  const std::string& t = a[at].sql;
  if (t.size() == 1 && t[0] >= '1' && t[0] <= '7') return t[0] - '0';
  throw MysqlRefusal{name + " with a first day of the week other than a literal 1 to 7"};
}

std::string Weekday(const std::string& date, int first) {
  if (first == 1) return "DAYOFWEEK(" + date + ")";
  return "(MOD(DAYOFWEEK(" + date + ") - " + std::to_string(first) + " + 7, 7) + 1)";
}

// MySQL's unit for DateAdd's interval.
const char* AddUnit(const std::string& interval) {
  if (interval == "yyyy") return "YEAR";
  if (interval == "q") return "QUARTER";
  if (interval == "m") return "MONTH";
  if (interval == "y" || interval == "d" || interval == "w") return "DAY";
  if (interval == "ww") return "WEEK";
  if (interval == "h") return "HOUR";
  if (interval == "n") return "MINUTE";
  if (interval == "s") return "SECOND";
  return nullptr;
}

// DateDiff counts the boundaries crossed between the dates, not whole periods.
std::string Diff(const std::string& interval, const std::string& a, const std::string& b) {
  if (interval == "yyyy") return "(YEAR(" + b + ") - YEAR(" + a + "))";
  if (interval == "q")
    return "((YEAR(" + b + ") * 4 + QUARTER(" + b + ")) - (YEAR(" + a + ") * 4 + QUARTER(" + a + ")))";
  if (interval == "m") return "((YEAR(" + b + ") * 12 + MONTH(" + b + ")) - (YEAR(" + a + ") * 12 + MONTH(" + a + ")))";
  if (interval == "d" || interval == "y") return "DATEDIFF(" + b + ", " + a + ")";
  if (interval == "h") return "(FLOOR(TO_SECONDS(" + b + ") / 3600) - FLOOR(TO_SECONDS(" + a + ") / 3600))";
  if (interval == "n") return "(FLOOR(TO_SECONDS(" + b + ") / 60) - FLOOR(TO_SECONDS(" + a + ") / 60))";
  if (interval == "s") return "(TO_SECONDS(" + b + ") - TO_SECONDS(" + a + "))";
  return "";
}

std::string Part(const std::string& interval, const std::string& d, int first) {
  if (interval == "yyyy") return "YEAR(" + d + ")";
  if (interval == "q") return "QUARTER(" + d + ")";
  if (interval == "m") return "MONTH(" + d + ")";
  if (interval == "y") return "DAYOFYEAR(" + d + ")";
  if (interval == "d") return "DAYOFMONTH(" + d + ")";
  if (interval == "w") return Weekday(d, first);
  if (interval == "h") return "HOUR(" + d + ")";
  if (interval == "n") return "MINUTE(" + d + ")";
  if (interval == "s") return "SECOND(" + d + ")";
  return "";
}

// A Format picture of dates as DATE_FORMAT's: digits only (names of days
// and months follow the regional settings), "/" and ":" the regional
// separators, other characters as they are. Empty when it has no such form.
std::string DatePicture(std::string_view picture, const RegionalSettings& regional) {
  std::string out;
  bool afterHour = false;
  for (size_t at = 0; at < picture.size();) {
    const char c = LowerAscii(picture[at]);
    size_t run = 1;
    while (at + run < picture.size() && LowerAscii(picture[at + run]) == c) ++run;
    const auto token = [&](const char* mysql) {
      out += mysql;
      at += run;
    };
    if (c == 'y' && run == 4) {
      token("%Y");
    } else if (c == 'y' && run == 2) {
      token("%y");
    } else if (c == 'm' && run <= 2) {
      // After an hour, m and mm are minutes.
      token(afterHour ? (run == 2 ? "%i" : "") : (run == 2 ? "%m" : "%c"));
      if (afterHour && run == 1) return "";
    } else if (c == 'd' && run <= 2) {
      token(run == 2 ? "%d" : "%e");
    } else if (c == 'h' && run <= 2) {
      token(run == 2 ? "%H" : "%k");
      afterHour = true;
      continue;
    } else if (c == 'n' && run == 2) {
      token("%i");
    } else if (c == 's' && run == 2) {
      token("%S");
    } else if (c == '/' || c == ':') {
      const std::string& sep = c == '/' ? regional.format.DateSeparator : regional.format.TimeSeparator;
      for (char s : sep) out += s == '%' ? std::string("%%") : std::string(1, s);
      ++at;
      continue;
    } else if (c == '-' || c == '.' || c == ' ' || c == ',') {
      out += picture[at++];
      continue;
    } else {
      return "";
    }
    if (c != 'm' && c != 'h') afterHour = false;
  }
  return out;
}

}  // namespace

MysqlValue MysqlTranslator::Format(const std::vector<MysqlValue>& a) {
  if (a.size() != 2) throw MysqlRefusal{"Format with more than a value and a picture"};
  if (!a[1].literal) throw MysqlRefusal{"Format with a picture that is not a text literal"};
  if (a[0].kind != Kind::kDate) {
    throw MysqlRefusal{
        "Format of a value that is not a date: number pictures round and group digits by Access's rules"};
  }
  const std::string picture = DatePicture(*a[1].literal, regional_);
  if (picture.empty()) {
    throw MysqlRefusal{"the Format picture \"" + *a[1].literal +
                       "\" has no exact DATE_FORMAT form (named formats and names of days and months follow the "
                       "regional settings)"};
  }
  return MysqlComputed("DATE_FORMAT(" + a[0].sql + ", " + MysqlText(picture) + ")", Kind::kMemo);
}

MysqlValue MysqlTranslator::DateCall(const std::string& name, const std::vector<MysqlValue>& a) {
  const auto arity = [&](size_t low, size_t high) {
    if (a.size() < low || a.size() > high) {
      throw MysqlRefusal{"the function " + name + " is called with " + std::to_string(a.size()) +
                         " arguments, a number this translation does not know"};
    }
  };
  static constexpr std::pair<const char*, const char*> kParts[] = {{"Year", "YEAR"},      {"Month", "MONTH"},
                                                                   {"Day", "DAYOFMONTH"}, {"Hour", "HOUR"},
                                                                   {"Minute", "MINUTE"},  {"Second", "SECOND"}};
  for (const auto& [access, mysql] : kParts) {
    if (!Is(name, access)) continue;
    arity(1, 1);
    return MysqlComputed(std::string(mysql) + "(" + DateArg(name, a[0]) + ")", Kind::kInteger);
  }
  if (Is(name, "Weekday")) {
    arity(1, 2);
    return MysqlComputed(Weekday(DateArg(name, a[0]), FirstDay(name, a, 1)), Kind::kInteger);
  }
  if (Is(name, "Now")) {
    arity(0, 0);
    return MysqlComputed("NOW()", Kind::kDate);
  }
  if (Is(name, "Date")) {
    arity(0, 0);
    return MysqlComputed("CAST(CURDATE() AS DATETIME)", Kind::kDate);
  }
  if (Is(name, "DateSerial")) {
    // Months and days past their range carry over, as in Access, counted
    // from 2000 so that a year outside MySQL's range that the months bring
    // back into it still gives its date; years 0 to 29 are 2000 to 2029, 30
    // to 99 the 1900s. Parts that are not whole round half to even first
    // (TIMESTAMPADD would round them away from zero).
    arity(3, 3);
    const auto whole = [&](const MysqlValue& v) {
      return IsWhole(v.kind) ? AsValue(v) : "ROUND(" + AsValue(v) + " * 1e0)";
    };
    const std::string y = whole(a[0]);
    return MysqlComputed("TIMESTAMPADD(DAY, " + whole(a[2]) + " - 1, TIMESTAMPADD(MONTH, (IF(" + y +
                             " BETWEEN 0 AND 99, " + y + " + IF(" + y + " < 30, 0, -100), " + y + " - 2000)) * 12 + " +
                             whole(a[1]) + " - 1, TIMESTAMP'2000-01-01 00:00:00'))",
                         Kind::kDate);
  }
  if (Is(name, "DateAdd")) {
    arity(3, 3);
    const char* unit = AddUnit(Interval(name, a[0]));
    if (unit == nullptr) throw MysqlRefusal{"DateAdd with the interval \"" + *a[0].literal + "\""};
    if (!IsWhole(a[1].kind)) throw MysqlRefusal{"DateAdd of a number that is not whole"};
    return MysqlComputed("TIMESTAMPADD(" + std::string(unit) + ", " + AsValue(a[1]) + ", " + DateArg(name, a[2]) + ")",
                         Kind::kDate);
  }
  if (Is(name, "DateDiff")) {
    arity(3, 4);
    const std::string interval = Interval(name, a[0]);
    const std::string sql = Diff(interval, DateArg(name, a[1]), DateArg(name, a[2]));
    if (sql.empty()) {
      throw MysqlRefusal{"DateDiff with the interval \"" + *a[0].literal +
                         "\" (weeks count by the first day of the week)"};
    }
    return MysqlComputed(sql, Kind::kLong);
  }
  if (Is(name, "DatePart")) {
    arity(2, 3);
    const std::string interval = Interval(name, a[0]);
    const std::string sql = Part(interval, DateArg(name, a[1]), FirstDay(name, a, 2));
    if (sql.empty()) {
      throw MysqlRefusal{"DatePart with the interval \"" + *a[0].literal +
                         "\" (weeks count by the first week of the year)"};
    }
    return MysqlComputed(sql, Kind::kInteger);
  }
  if (Is(name, "Format")) return Format(a);
  return MysqlValue{};
}

}  // namespace tablorn::engine::detail
