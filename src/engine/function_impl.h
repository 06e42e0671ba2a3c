// The bodies of the registered functions, one per Access function or operator.
#pragma once

#include "engine/function_args.h"

// The bodies of the registered functions, one per Access function or
// operator; function_table.cpp binds them to their names.
namespace tablorn::engine::detail {

// text
void FnLen(const Args& a);
void FnLeft(const Args& a);
void FnRight(const Args& a);
void FnMid(const Args& a);
void FnInStr(const Args& a);
void FnInStrRev(const Args& a);
void FnUCase(const Args& a);
void FnLCase(const Args& a);
void FnTrim(const Args& a);
void FnLTrim(const Args& a);
void FnRTrim(const Args& a);
void FnReplace(const Args& a);
void FnSpace(const Args& a);
void FnString(const Args& a);
void FnStrReverse(const Args& a);
void FnStrComp(const Args& a);
void FnAsc(const Args& a);
void FnChr(const Args& a);
void FnStrConv(const Args& a);

// numbers
void FnInt(const Args& a);
void FnFix(const Args& a);
void FnAbs(const Args& a);
void FnSgn(const Args& a);
void FnRound(const Args& a);
void FnSqr(const Args& a);
void FnExp(const Args& a);
void FnLog(const Args& a);
void FnAtn(const Args& a);
void FnSin(const Args& a);
void FnCos(const Args& a);
void FnTan(const Args& a);
void FnHex(const Args& a);
void FnOct(const Args& a);
void FnRnd(const Args& a);
void FnPartition(const Args& a);
void FnDivide(const Args& a);
void FnCurrencyMultiply(const Args& a);
void FnCurrencyAdd(const Args& a);
void FnCurrencySubtract(const Args& a);
void FnCurrencyTimesWhole(const Args& a);
void FnIntDivide(const Args& a);
void FnMod(const Args& a);
void FnPower(const Args& a);
void FnIndex(const Args& a);

// conversions and tests
void FnIsNumeric(const Args& a);
void FnIsDate(const Args& a);
void FnVal(const Args& a);
void FnStr(const Args& a);
void FnCStr(const Args& a);
void FnText(const Args& a);
void FnConcat(const Args& a);
void FnTextPlus(const Args& a);  // text + text: Null when either is
void FnLike(const Args& a);
void FnLikeJet(const Args& a);  // % and _ as themselves
void FnCInt(const Args& a);
void FnCLng(const Args& a);
void FnCDbl(const Args& a);
void FnCSng(const Args& a);
void FnCCur(const Args& a);
void FnCDec(const Args& a);
// Decimal as text (engine/decimal.h): from Currency's ten-thousandths, to a
// double and to text, the operators on two Decimals and the number
// functions of one.
void FnDecimalOfCurrency(const Args& a);
void FnDecimalToDouble(const Args& a);
void FnDecimalText(const Args& a);
void FnDecimalAdd(const Args& a);
void FnDecimalSubtract(const Args& a);
void FnDecimalMultiply(const Args& a);
void FnDecimalDivide(const Args& a);
void FnDecimalIntDivide(const Args& a);
void FnDecimalMod(const Args& a);
void FnDecimalAbs(const Args& a);
void FnDecimalSgn(const Args& a);
void FnDecimalInt(const Args& a);
void FnDecimalFix(const Args& a);
void FnDecimalRound(const Args& a);
void FnCDate(const Args& a);
void FnCBool(const Args& a);
void FnFormat(const Args& a);
void FnFormatNumber(const Args& a);
void FnFormatCurrency(const Args& a);
void FnFormatPercent(const Args& a);
void FnFormatDateTime(const Args& a);
void FnCByte(const Args& a);
void FnCVar(const Args& a);
void FnIsEmpty(const Args& a);
void FnVarType(const Args& a);
void FnTypeName(const Args& a);

// dates
void FnNow(const Args& a);
void FnDate(const Args& a);
void FnTime(const Args& a);
void FnYear(const Args& a);
void FnMonth(const Args& a);
void FnDay(const Args& a);
void FnHour(const Args& a);
void FnMinute(const Args& a);
void FnSecond(const Args& a);
void FnWeekday(const Args& a);
void FnDateSerial(const Args& a);
void FnTimeSerial(const Args& a);
void FnDateValue(const Args& a);
void FnTimeValue(const Args& a);
void FnDateAdd(const Args& a);
void FnDateDiff(const Args& a);
void FnDatePart(const Args& a);
void FnMonthName(const Args& a);
void FnWeekdayName(const Args& a);
void FnTimer(const Args& a);

// aggregates: First, Last, StDev, StDevP, Var, VarP
void StepFirst(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void StepLast(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void FinalPick(sqlite3_context* ctx);
void StepSpread(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void FinalStDev(sqlite3_context* ctx);
void FinalStDevP(sqlite3_context* ctx);
void FinalVar(sqlite3_context* ctx);
void FinalVarP(sqlite3_context* ctx);
// Avg of Currency (ten-thousandths): exact, rounded half to even.
void StepCurrencyAverage(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void FinalCurrencyAverage(sqlite3_context* ctx);
// Sum and Avg of Decimal texts: exact.
void StepDecimalSum(sqlite3_context* ctx, int argc, sqlite3_value** argv);
void FinalDecimalSum(sqlite3_context* ctx);
void FinalDecimalAverage(sqlite3_context* ctx);
// The order of two Decimal texts by value (the collation acc_decimal).
int CompareDecimalTexts(void*, int lengthA, const void* a, int lengthB, const void* b);

}  // namespace tablorn::engine::detail
