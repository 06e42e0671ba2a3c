// The table of Access's functions: names, arguments, result kinds and bodies.
#include "engine/function_table.h"

#include <array>

#include "engine/function_impl.h"
#include "engine/text_compare.h"

namespace tablorn::engine::detail {
namespace {

constexpr Kind kTx = Kind::kMemo;
constexpr ResultRule kFix = ResultRule::kFixed;

constexpr FunctionSpec Scalar(std::string_view name, int minArgs, int maxArgs, std::string_view params, Kind result,
                              std::string_view sqlName, ScalarFn fn, ResultRule rule = kFix,
                              bool deterministic = true) {
  return FunctionSpec{name, minArgs, maxArgs,       params, CallForm::kScalar, result,
                      rule, sqlName, deterministic, fn,     nullptr,           nullptr};
}

constexpr FunctionSpec Special(std::string_view name, int minArgs, int maxArgs, CallForm form) {
  return FunctionSpec{name, minArgs, maxArgs, "", form, Kind::kValue, kFix, "", true, nullptr, nullptr, nullptr};
}

constexpr FunctionSpec Aggregate(std::string_view name, Kind result, ResultRule rule, std::string_view sqlName,
                                 StepFn step = nullptr, FinalFn final = nullptr) {
  return FunctionSpec{name, 1, 1, "A", CallForm::kAggregate, result, rule, sqlName, true, nullptr, step, final};
}

// Internal functions have no Access name: statements cannot call them.
constexpr FunctionSpec Internal(std::string_view sqlName, ScalarFn fn) {
  return Scalar("", 1, -1, "A", Kind::kValue, sqlName, fn);
}

const std::array kFunctions = {
    Special("IIf", 3, 3, CallForm::kIIf),
    Special("Switch", 2, -1, CallForm::kSwitch),
    Special("Choose", 2, -1, CallForm::kChoose),
    Special("Nz", 1, 2, CallForm::kNz),
    Special("IsNull", 1, 1, CallForm::kIsNull),
    Scalar("IsNumeric", 1, 1, "V", Kind::kBoolean, "acc_isnumeric", Wrap<FnIsNumeric>),
    Scalar("IsDate", 1, 1, "V", Kind::kBoolean, "acc_isdate", Wrap<FnIsDate>),
    Scalar("Len", 1, 1, "T", Kind::kLong, "acc_len", Wrap<FnLen>),
    Scalar("Left", 2, 2, "TA", kTx, "acc_left", Wrap<FnLeft>),
    Scalar("Right", 2, 2, "TA", kTx, "acc_right", Wrap<FnRight>),
    Scalar("Mid", 2, 3, "TA", kTx, "acc_mid", Wrap<FnMid>),
    Scalar("InStr", 2, 4, "TTTA", Kind::kLong, "acc_instr", Wrap<FnInStr>),
    Scalar("InStrRev", 2, 4, "TTA", Kind::kLong, "acc_instrrev", Wrap<FnInStrRev>),
    Scalar("UCase", 1, 1, "T", kTx, "acc_ucase", Wrap<FnUCase>),
    Scalar("LCase", 1, 1, "T", kTx, "acc_lcase", Wrap<FnLCase>),
    Scalar("Trim", 1, 1, "T", kTx, "acc_trim", Wrap<FnTrim>),
    Scalar("LTrim", 1, 1, "T", kTx, "acc_ltrim", Wrap<FnLTrim>),
    Scalar("RTrim", 1, 1, "T", kTx, "acc_rtrim", Wrap<FnRTrim>),
    Scalar("Replace", 3, 6, "TTTA", kTx, "acc_replace", Wrap<FnReplace>),
    Scalar("Space", 1, 1, "A", kTx, "acc_space", Wrap<FnSpace>),
    Scalar("String", 2, 2, "A", kTx, "acc_string", Wrap<FnString>),
    Scalar("StrReverse", 1, 1, "T", kTx, "acc_strreverse", Wrap<FnStrReverse>),
    Scalar("StrComp", 2, 3, "TTA", Kind::kInteger, "acc_strcomp", Wrap<FnStrComp>),
    Scalar("Asc", 1, 1, "T", Kind::kInteger, "acc_asc", Wrap<FnAsc>),
    Scalar("Chr", 1, 1, "A", kTx, "acc_chr", Wrap<FnChr>),
    Scalar("Val", 1, 1, "T", Kind::kDouble, "acc_val", Wrap<FnVal>),
    Scalar("Str", 1, 1, "V", kTx, "acc_str", Wrap<FnStr>),
    Scalar("CStr", 1, 1, "V", kTx, "acc_cstr", Wrap<FnCStr>),
    Scalar("CInt", 1, 1, "A", Kind::kInteger, "acc_cint", Wrap<FnCInt>),
    Scalar("CLng", 1, 1, "A", Kind::kLong, "acc_clng", Wrap<FnCLng>),
    Scalar("CDbl", 1, 1, "A", Kind::kDouble, "acc_cdbl", Wrap<FnCDbl>),
    Scalar("CSng", 1, 1, "A", Kind::kSingle, "acc_csng", Wrap<FnCSng>),
    Scalar("CCur", 1, 1, "A", Kind::kCurrency, "acc_ccur", Wrap<FnCCur>),
    Scalar("CDate", 1, 1, "A", Kind::kDate, "acc_cdate", Wrap<FnCDate>),
    Scalar("CBool", 1, 1, "A", Kind::kBoolean, "acc_cbool", Wrap<FnCBool>),
    Scalar("Int", 1, 1, "A", Kind::kDouble, "acc_int", Wrap<FnInt>, ResultRule::kNumericArg),
    Scalar("Fix", 1, 1, "A", Kind::kDouble, "acc_fix", Wrap<FnFix>, ResultRule::kNumericArg),
    Scalar("Abs", 1, 1, "A", Kind::kDouble, "acc_abs", Wrap<FnAbs>, ResultRule::kNumericArg),
    Scalar("Sgn", 1, 1, "A", Kind::kInteger, "acc_sgn", Wrap<FnSgn>),
    Scalar("Round", 1, 2, "A", Kind::kDouble, "acc_round", Wrap<FnRound>, ResultRule::kNumericArg),
    Scalar("Sqr", 1, 1, "A", Kind::kDouble, "acc_sqr", Wrap<FnSqr>),
    Scalar("Exp", 1, 1, "A", Kind::kDouble, "acc_exp", Wrap<FnExp>),
    Scalar("Log", 1, 1, "A", Kind::kDouble, "acc_log", Wrap<FnLog>),
    Scalar("Now", 0, 0, "", Kind::kDate, "acc_now", Wrap<FnNow>, kFix, false),
    Scalar("Date", 0, 0, "", Kind::kDate, "acc_date", Wrap<FnDate>, kFix, false),
    Scalar("Time", 0, 0, "", Kind::kDate, "acc_time", Wrap<FnTime>, kFix, false),
    Scalar("Year", 1, 1, "A", Kind::kInteger, "acc_year", Wrap<FnYear>),
    Scalar("Month", 1, 1, "A", Kind::kInteger, "acc_month", Wrap<FnMonth>),
    Scalar("Day", 1, 1, "A", Kind::kInteger, "acc_day", Wrap<FnDay>),
    Scalar("Hour", 1, 1, "A", Kind::kInteger, "acc_hour", Wrap<FnHour>),
    Scalar("Minute", 1, 1, "A", Kind::kInteger, "acc_minute", Wrap<FnMinute>),
    Scalar("Second", 1, 1, "A", Kind::kInteger, "acc_second", Wrap<FnSecond>),
    Scalar("Weekday", 1, 2, "A", Kind::kInteger, "acc_weekday", Wrap<FnWeekday>),
    Scalar("DateSerial", 3, 3, "A", Kind::kDate, "acc_dateserial", Wrap<FnDateSerial>),
    Scalar("TimeSerial", 3, 3, "A", Kind::kDate, "acc_timeserial", Wrap<FnTimeSerial>),
    Scalar("DateValue", 1, 1, "A", Kind::kDate, "acc_datevalue", Wrap<FnDateValue>),
    Scalar("TimeValue", 1, 1, "A", Kind::kDate, "acc_timevalue", Wrap<FnTimeValue>),
    Scalar("DateAdd", 3, 3, "TAA", Kind::kDate, "acc_dateadd", Wrap<FnDateAdd>),
    Scalar("DateDiff", 3, 5, "TAA", Kind::kLong, "acc_datediff", Wrap<FnDateDiff>),
    Scalar("DatePart", 2, 4, "TAA", Kind::kInteger, "acc_datepart", Wrap<FnDatePart>),
    Scalar("Format", 1, 4, "VTA", kTx, "acc_format", Wrap<FnFormat>),
    Scalar("FormatNumber", 1, 5, "A", kTx, "acc_formatnumber", Wrap<FnFormatNumber>),
    Scalar("FormatCurrency", 1, 5, "A", kTx, "acc_formatcurrency", Wrap<FnFormatCurrency>),
    Scalar("FormatPercent", 1, 5, "A", kTx, "acc_formatpercent", Wrap<FnFormatPercent>),
    Scalar("FormatDateTime", 1, 2, "A", kTx, "acc_formatdatetime", Wrap<FnFormatDateTime>),
    Scalar("MonthName", 1, 2, "A", kTx, "acc_monthname", Wrap<FnMonthName>),
    Scalar("WeekdayName", 1, 3, "A", kTx, "acc_weekdayname", Wrap<FnWeekdayName>),
    Scalar("Timer", 0, 0, "", Kind::kDouble, "acc_timer", Wrap<FnTimer>, kFix, false),
    Scalar("StrConv", 2, 3, "TA", kTx, "acc_strconv", Wrap<FnStrConv>),
    Scalar("Partition", 4, 4, "A", kTx, "acc_partition", Wrap<FnPartition>),
    Scalar("Hex", 1, 1, "A", kTx, "acc_hex", Wrap<FnHex>),
    Scalar("Oct", 1, 1, "A", kTx, "acc_oct", Wrap<FnOct>),
    Scalar("Atn", 1, 1, "A", Kind::kDouble, "acc_atn", Wrap<FnAtn>),
    Scalar("Sin", 1, 1, "A", Kind::kDouble, "acc_sin", Wrap<FnSin>),
    Scalar("Cos", 1, 1, "A", Kind::kDouble, "acc_cos", Wrap<FnCos>),
    Scalar("Tan", 1, 1, "A", Kind::kDouble, "acc_tan", Wrap<FnTan>),
    Scalar("Rnd", 0, 1, "A", Kind::kSingle, "acc_rnd", Wrap<FnRnd>, kFix, false),
    Scalar("CByte", 1, 1, "A", Kind::kByte, "acc_cbyte", Wrap<FnCByte>),
    Scalar("CDec", 1, 1, "A", Kind::kDecimal, "acc_dec", Wrap<FnCDec>),
    Scalar("CVar", 1, 1, "A", Kind::kValue, "acc_cvar", Wrap<FnCVar>, ResultRule::kFirstArg),
    Scalar("CVDate", 1, 1, "A", Kind::kDate, "acc_cdate", Wrap<FnCDate>),
    Scalar("IsEmpty", 1, 1, "A", Kind::kBoolean, "acc_isempty", Wrap<FnIsEmpty>),
    Scalar("VarType", 1, 1, "K", Kind::kInteger, "acc_vartype", Wrap<FnVarType>),
    Scalar("TypeName", 1, 1, "K", kTx, "acc_typename", Wrap<FnTypeName>),
    Aggregate("Count", Kind::kLong, kFix, "COUNT"),
    Aggregate("Sum", Kind::kDouble, ResultRule::kSum, "SUM"),
    Aggregate("Avg", Kind::kDouble, ResultRule::kAverage, "AVG"),
    Aggregate("Min", Kind::kValue, ResultRule::kFirstArg, "MIN"),
    Aggregate("Max", Kind::kValue, ResultRule::kFirstArg, "MAX"),
    Aggregate("First", Kind::kValue, ResultRule::kFirstArg, "acc_first", StepFirst, FinalPick),
    Aggregate("Last", Kind::kValue, ResultRule::kFirstArg, "acc_last", StepLast, FinalPick),
    Aggregate("StDev", Kind::kDouble, kFix, "acc_stdev", StepSpread, FinalStDev),
    Aggregate("StDevP", Kind::kDouble, kFix, "acc_stdevp", StepSpread, FinalStDevP),
    Aggregate("Var", Kind::kDouble, kFix, "acc_var", StepSpread, FinalVar),
    Aggregate("VarP", Kind::kDouble, kFix, "acc_varp", StepSpread, FinalVarP),
    Internal("acc_text", Wrap<FnText>),
    Internal("acc_concat", Wrap<FnConcat>),
    Internal("acc_tplus", Wrap<FnTextPlus>),
    Internal("acc_like", Wrap<FnLike>),
    Internal("acc_like_jet", Wrap<FnLikeJet>),
    Internal("acc_div", Wrap<FnDivide>),
    Internal("acc_cmul", Wrap<FnCurrencyMultiply>),
    Internal("acc_cadd", Wrap<FnCurrencyAdd>),
    Internal("acc_csub", Wrap<FnCurrencySubtract>),
    Internal("acc_cmulw", Wrap<FnCurrencyTimesWhole>),
    Internal("acc_cur", Wrap<FnCCur>),
    Aggregate("", Kind::kCurrency, kFix, "acc_cavg", StepCurrencyAverage, FinalCurrencyAverage),
    Internal("acc_dcur", Wrap<FnDecimalOfCurrency>),
    Internal("acc_ddbl", Wrap<FnDecimalToDouble>),
    Internal("acc_dadd", Wrap<FnDecimalAdd>),
    Internal("acc_dsub", Wrap<FnDecimalSubtract>),
    Internal("acc_dmul", Wrap<FnDecimalMultiply>),
    Internal("acc_ddiv", Wrap<FnDecimalDivide>),
    Internal("acc_dintdiv", Wrap<FnDecimalIntDivide>),
    Internal("acc_dmod", Wrap<FnDecimalMod>),
    Internal("acc_dabs", Wrap<FnDecimalAbs>),
    Internal("acc_dsgn", Wrap<FnDecimalSgn>),
    Internal("acc_dint", Wrap<FnDecimalInt>),
    Internal("acc_dfix", Wrap<FnDecimalFix>),
    Internal("acc_dround", Wrap<FnDecimalRound>),
    Internal("acc_dtext", Wrap<FnDecimalText>),
    Aggregate("", Kind::kDecimal, kFix, "acc_dsum", StepDecimalSum, FinalDecimalSum),
    Aggregate("", Kind::kDecimal, kFix, "acc_davg", StepDecimalSum, FinalDecimalAverage),
    Internal("acc_intdiv", Wrap<FnIntDivide>),
    Internal("acc_mod", Wrap<FnMod>),
    Internal("acc_pow", Wrap<FnPower>),
    Internal("acc_index", Wrap<FnIndex>),
};

}  // namespace

const FunctionSpec* FindFunction(std::string_view name) {
  if (name.empty()) return nullptr;
  // Left$, Format$ ...: the same function where it returns text.
  const bool dollar = name.back() == '$';
  if (dollar) name.remove_suffix(1);
  for (const FunctionSpec& f : kFunctions) {
    if (SameText(f.name, name)) return dollar && f.result != Kind::kMemo && f.result != Kind::kText ? nullptr : &f;
  }
  return nullptr;
}

const FunctionSpec* FunctionsBegin() { return kFunctions.data(); }
const FunctionSpec* FunctionsEnd() { return kFunctions.data() + kFunctions.size(); }

}  // namespace tablorn::engine::detail
