// The saved queries of the DUMP script load as views into MariaDB, and each view's rows are the engine's rows of the
// query.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "access/database.h"
#include "access/saved_queries.h"
#include "export_test_support.h"
#include "normal_rows.h"
#include "support/mariadb_server.h"
#include "support/test_data.h"

namespace tablorn::test {
namespace {

// Rows are compared as multisets, in order where the query orders on keys
// without ties; values as tests/export/normal_rows.h says. The one
// difference allowed is the documented one of the collation: it ignores
// accents where the engine does not ("Nicht Muster" below). The Access
// files of tests/data/compat hold no saved queries (mdb-reader finds none
// in their MSysObjects either); the demo's one is compared below.

// A shop with texts differing only in case and accents, Nulls in every
// kind, Yes/No, Currency and dates; saved queries that use what the MySQL
// back end translates (and some it refuses), written as Access stores them.
const char* const kShop =
    "#table Kunden\n"
    "Id:Long\tName:Text(50)\tStadt:Text(30)\tAktiv:YesNo\tSeit:DateTime\tRabatt:Double\tGrenze:Currency\n"
    "1\tM\xC3\xBCller\tBerlin\tyes\t2015-12-24 10:30:00\t0.1\t1000.50\n"
    "2\tmeier\tHamburg\tno\t2020-02-29 00:00:00\t0.25\t250\n"
    "3\tSchmidt\tberlin\tyes\t1999-12-31 23:59:59\t\\N\t\\N\n"
    "4\tZo\xC3\xAB\t\\N\tno\t\\N\t2.5\t-12.3456\n"
    "5\t\xC3\x84\x62\x65l\tK\xC3\xB6ln\tyes\t2024-01-31 13:45:00\t3.5\t0\n"
    "#table Bestellungen\n"
    "Nr:Long\tKundeId:Long\tBetrag:Double\tMenge:Integer\tPreis:Currency\tDatum:DateTime\tSatz:Decimal(9,3)\t"
    "Stufe:Byte\n"
    "10\t1\t100\t3\t12.5\t2021-03-01 00:00:00\t0.125\t0\n"
    "11\t1\t250.5\t-7\t0.3333\t2021-12-31 23:00:00\t-123456.789\t255\n"
    "12\t2\t75\t2\t19.99\t2022-01-01 00:00:00\t\\N\t5\n"
    "13\t3\t10.25\t5\t1.005\t2022-06-15 12:00:00\t0.001\t\\N\n"
    "14\t\\N\t5\t0\t\\N\t\\N\t7\t1\n"
    "#table Orte\n"
    "Stadt:Text(30)\tLand:Text(2)\n"
    "BERLIN\tDE\n"
    "hamburg\tDE\n"
    "Wien\tAT\n"
    // % and _ are themselves in a saved query's LIKE, as in Access.
    "#table Codes\n"
    "Code:Text(10)\n"
    "a_b\n"
    "axb\n"
    "100%\n"
    "1000\n"
    "#query Zeichen\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tCode\t\\N\t\\N\n"
    "5\t0\t\\N\tCodes\t\\N\n"
    "8\t0\tCode LIKE '*_*' OR Code LIKE '100%' OR Code LIKE '[_]x*'\t\\N\t\\N\n"
    // Read by "Gute Kunden", which comes first: the view is written after.
    "#query Gute Kunden\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tu.Name\t\\N\t\\N\n"
    "6\t0\tu.Summe\t\\N\t\\N\n"
    "5\t0\t\\N\tUmsatz\tu\n"
    "8\t0\tu.Summe > 80\t\\N\t\\N\n"
    "#query Umsatz\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tk.Name\t\\N\t\\N\n"
    "6\t0\tSum(b.Betrag)\tSumme\t\\N\n"
    "6\t0\tCount(*)\tAnzahl\t\\N\n"
    "6\t0\tSum(b.Preis * b.Menge)\tWert\t\\N\n"
    "5\t0\t\\N\tKunden\tk\n"
    "5\t0\t\\N\tBestellungen\tb\n"
    "7\t1\tk.Id = b.KundeId\tk\tb\n"
    "9\t0\tk.Name\t\\N\t\\N\n"
    "11\t0\tk.Name\t\\N\t\\N\n"
    // Texts compared without case; Yes/No read as -1.
    "#query Berliner\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tId\t\\N\t\\N\n"
    "6\t0\tName\t\\N\t\\N\n"
    "6\t0\tAktiv\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "8\t0\tStadt = 'BERLIN' AND Aktiv = True\t\\N\t\\N\n"
    "11\t0\tId\t\\N\t\\N\n"
    "#query Ausdruecke\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tId\t\\N\t\\N\n"
    "6\t0\tId * 10\t\\N\t\\N\n"
    "6\t0\tName + ' in ' + Stadt\tPlus\t\\N\n"
    "6\t0\tName & ' in ' & Stadt & Id\tUnd\t\\N\n"
    "6\t0\tAktiv + 1\tA1\t\\N\n"
    "6\t0\t(Id + 2.5) \\\\ 2\tHalb\t\\N\n"
    "6\t0\t(Id + 0.5) Mod 3\tRest\t\\N\n"
    "6\t0\t2 ^ Id\tPot\t\\N\n"
    "6\t0\tRabatt * 2.5 / 3\tR\t\\N\n"
    "6\t0\tGrenze * 2 - 0.0001\tG2\t\\N\n"
    "6\t0\tId > 2\tGross\t\\N\n"
    "6\t0\tNot Aktiv\tInaktiv\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "#query Funktionen\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tId\t\\N\t\\N\n"
    "6\t0\tIIf(Aktiv, 'ja', 'nein')\tA\t\\N\n"
    "6\t0\tSwitch(Id = 1, 'eins', Id = 2, 'zwei', True, 'viel')\tS\t\\N\n"
    "6\t0\tChoose(Id - 0.5, 'a', 'b', 'c')\tC\t\\N\n"
    "6\t0\tNz(Stadt, 'keine')\tN\t\\N\n"
    "6\t0\tNz(Rabatt, 0) + 1\tNR\t\\N\n"
    "6\t0\tLeft(Name, 2) & Right(Name, 2) & Mid(Name, 2, 2)\tLRM\t\\N\n"
    "6\t0\tInStr(Name, 'E')\tI\t\\N\n"
    "6\t0\tInStr(3, Name, 'e')\tI3\t\\N\n"
    "6\t0\tLen(Name)\tL\t\\N\n"
    "6\t0\tUCase(Name) & LCase(Name)\tUL\t\\N\n"
    "6\t0\t'[' & Trim('  ' & Name & ' ') & ']'\tT\t\\N\n"
    "6\t0\tReplace(Name & ' x', ' ', '_')\tRp\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "#query Daten\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tNr\t\\N\t\\N\n"
    "6\t0\tYear(Datum) * 10000 + Month(Datum) * 100 + Day(Datum)\tYMD\t\\N\n"
    "6\t0\tWeekday(Datum)\tW\t\\N\n"
    "6\t0\tWeekday(Datum, 2)\tW2\t\\N\n"
    "6\t0\tDateAdd('m', 2, Datum)\tPlus2M\t\\N\n"
    "6\t0\tDateAdd('h', -3, Datum)\tMinus3H\t\\N\n"
    "6\t0\tDateDiff('d', #2021-01-01#, Datum)\tTage\t\\N\n"
    "6\t0\tDateDiff('yyyy', #2021-12-31#, Datum)\tJahre\t\\N\n"
    "6\t0\tDateDiff('m', Datum, #2023-01-15#)\tMonate\t\\N\n"
    "6\t0\tDateDiff('h', #2021-12-31 22:59:59#, Datum)\tStunden\t\\N\n"
    "6\t0\tDatePart('q', Datum)\tQ\t\\N\n"
    "6\t0\tDatePart('y', Datum)\tTagImJahr\t\\N\n"
    "6\t0\tFormat(Datum, 'yyyy-mm-dd hh:nn')\tF\t\\N\n"
    "6\t0\tFormat(Datum, 'dd/mm/yy')\tF2\t\\N\n"
    "6\t0\tDatum + 1\tMorgen\t\\N\n"
    "6\t0\tDatum - 0.5\tVorher\t\\N\n"
    "6\t0\tDatum - #2021-01-01#\tAbstand\t\\N\n"
    "6\t0\tDateSerial(2021, Nr, 31)\tDS\t\\N\n"
    // Years 50 to 54 of two digits are the 1950s; day 0 is the month's eve.
    "6\t0\tDateSerial(Nr + 40, 3, 0)\tDS2\t\\N\n"
    "6\t0\tFormat(Datum, 'hh:nn:ss yyyy')\tF3\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    "8\t0\tDatum >= #2021-01-01# OR Datum Is Null\t\\N\t\\N\n"
    "#query Umwandlungen\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tNr\t\\N\t\\N\n"
    "6\t0\tCLng(Betrag / 4)\tCL\t\\N\n"
    "6\t0\tCInt(Menge + 0.5)\tCI\t\\N\n"
    "6\t0\tCDbl(Menge) / 4\tCD\t\\N\n"
    "6\t0\tCStr(Nr) & '#'\tCS\t\\N\n"
    "6\t0\tCCur(Betrag / 8)\tCC\t\\N\n"
    "6\t0\tCDate(44256.75)\tCDt\t\\N\n"
    "6\t0\tInt(-Betrag / 3)\tI\t\\N\n"
    "6\t0\tFix(-Betrag / 3)\tF\t\\N\n"
    "6\t0\tRound(Betrag / 3, 2)\tRd\t\\N\n"
    "6\t0\tAbs(Menge) + Sgn(Menge)\tAS\t\\N\n"
    "6\t0\tPreis * Menge\tWert\t\\N\n"
    "6\t0\tPreis + 1\tP1\t\\N\n"
    // 1.005 * 0.01 is 0.01005: half a ten-thousandth, rounded to even.
    "6\t0\tPreis * CCur(0.01)\tCent\t\\N\n"
    "6\t0\tPreis * Preis\tPP\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    // Decimal exact with whole numbers and Currency, a double with a double.
    "#query Dezimal\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tNr\t\\N\t\\N\n"
    "6\t0\tSatz\t\\N\t\\N\n"
    "6\t0\tSatz * 3 + Menge\tExakt\t\\N\n"
    "6\t0\tSatz + Preis\tMitPreis\t\\N\n"
    "6\t0\tSatz * Betrag\tMitDouble\t\\N\n"
    "6\t0\tSatz / 8\tGeteilt\t\\N\n"
    "6\t0\tCCur(Nz(Satz, 0))\tAlsWaehrung\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    "#query Dezimal Summe\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tSum(Satz)\tS\t\\N\n"
    "6\t0\tMax(Satz)\tM\t\\N\n"
    "6\t0\tCount(Satz)\tN\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    // A Byte below 0 in arithmetic, InStr of and in empty texts, Round to
    // Null places, DateSerial of halves (to even), dates before 1899-12-30
    // with a time of day (counted backwards from the day) and a difference
    // of dates as Access's doubles give it.
    "#query Randfaelle\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tNr\t\\N\t\\N\n"
    "6\t0\tStufe - 10\tS10\t\\N\n"
    "6\t0\t-Stufe * 2\tS2\t\\N\n"
    "6\t0\tInStr(Mid('ab', Nr), '')\tLeer\t\\N\n"
    "6\t0\tInStr(Nr, 'abc', '')\tAb\t\\N\n"
    "6\t0\tRound(Betrag / 3, Null)\tRn\t\\N\n"
    "6\t0\tDateSerial(2021, Nr / 4, 1.5)\tDs\t\\N\n"
    "6\t0\t#1899-12-30 06:00# - Nr / 8\tFrueh\t\\N\n"
    "6\t0\tCDate(-Nr / 4) + 0.25\tFrueher\t\\N\n"
    "6\t0\t#2030-01-01 00:00:01# - #2029-12-31 12:00#\tDiff\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    // A date compared with a number as its day number, a number among the
    // dates of IIf as a day number, a date divided as its day number, a
    // Yes/No order key -1 before 0, Avg of a Decimal to 15 digits.
    "#query Randfaelle Daten\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tNr\t\\N\t\\N\n"
    "6\t0\tDatum > 44500\tNachZahl\t\\N\n"
    "6\t0\tDatum BETWEEN 44400 AND Nr * 4500\tZwischen\t\\N\n"
    "6\t0\tDatum IN (44256, #2022-01-01#)\tIn\t\\N\n"
    "6\t0\tIIf(Menge > 2, Nr + 0.5, Datum)\tGemischt\t\\N\n"
    "6\t0\tDatum / 2\tHalb\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    // A constant key: MySQL would read (-1) as a column's position.
    "#query Eine Gruppe\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tCount(*)\tN\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    "9\t0\tRound(-1)\t\\N\t\\N\n"
    "#query Erste Positive\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "3\t16\t\\N\t2\t\\N\n"
    "6\t0\tNr\t\\N\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    "11\t0\tMenge > 0\t\\N\t\\N\n"
    "11\t0\tNr\t\\N\t\\N\n"
    "#query Dezimal Mittel\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tAvg(Satz)\tM\t\\N\n"
    "6\t0\tAvg(Int(Satz))\tI\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    "#query Muster\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tId\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "8\t0\tName LIKE 'm*' OR Name LIKE '[s-z]*' OR Stadt LIKE '?\xC3\xB6ln' OR CStr(Id) LIKE '#'\t\\N\t\\N\n"
    "11\t0\tId\t\\N\t\\N\n"
    "#query Nicht Muster\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tId\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "8\t0\tName NOT LIKE '*e*' AND Name LIKE '[!a]*'\t\\N\t\\N\n"
    // TOP with ties on the key: the Null key sorts first, two rows share 1.
    "#query Erste\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "3\t16\t\\N\t2\t\\N\n"
    "6\t0\tNr\t\\N\t\\N\n"
    "6\t0\tKundeId\t\\N\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    "11\t0\tKundeId\t\\N\t\\N\n"
    "#query Haelfte\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "3\t48\t\\N\t50\t\\N\n"
    "6\t0\tName\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "11\t0\tName\tD\t\\N\n"
    "#query Namen\n"
    "1\t9\t\\N\t\\N\t\\N\n"
    "3\t2\t\\N\t\\N\t\\N\n"
    "5\t0\tSELECT Name FROM Kunden WHERE Id < 4\t\\N\tX7YZ_____1\n"
    "5\t0\tSELECT Land FROM Orte\t\\N\tX7YZ_____2\n"
    "11\t0\tName\t\\N\t\\N\n"
    "#query Alle Orte\n"
    "1\t9\t\\N\t\\N\t\\N\n"
    "5\t0\tSELECT Stadt FROM Kunden\t\\N\tX7YZ_____1\n"
    "5\t0\tSELECT Stadt FROM Orte\t\\N\tX7YZ_____2\n"
    // Berlin, berlin and BERLIN are one city.
    "#query Staedte\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tCount(*)\tAnzahl\t\\N\n"
    "5\t0\t(SELECT DISTINCT Stadt FROM [Alle Orte])\t\\N\td\n"
    "#query Gruppen\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tCount(*)\tAnzahl\t\\N\n"
    "6\t0\tSum(n)\tZeilen\t\\N\n"
    "5\t0\t(SELECT Stadt, Count(*) AS n FROM Kunden GROUP BY Stadt HAVING Count(*) >= 1)\t\\N\tg\n"
    "#query Mit Bestellung\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tName\t\\N\t\\N\n"
    "6\t0\t(SELECT Max(Betrag) FROM Bestellungen)\tGroesste\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "8\t0\tId IN (SELECT KundeId FROM Bestellungen WHERE Betrag > 50) AND EXISTS (SELECT * FROM Bestellungen AS "
    "b WHERE b.KundeId = Kunden.Id AND b.Menge > 0)\t\\N\t\\N\n"
    "#query Orte der Bestellungen\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tk.Name\t\\N\t\\N\n"
    "6\t0\tb.Nr\t\\N\t\\N\n"
    "6\t0\to.Land\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\tk\n"
    "5\t0\t\\N\tBestellungen\tb\n"
    "5\t0\t\\N\tOrte\to\n"
    "7\t1\tk.Id = b.KundeId\tk\tb\n"
    "7\t2\tk.Stadt = o.Stadt\tk\to\n"
    "#query Aktive Summe\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "3\t8\t\\N\t\\N\t\\N\n"
    "6\t0\tSum(Aktiv)\tS\t\\N\n"
    "6\t0\tMin(Name)\tErster\t\\N\n"
    "6\t0\tMax(Stadt)\tLetzte\t\\N\n"
    "6\t0\tAvg(Grenze)\tMittel\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "#query Alles\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "3\t1\t\\N\t\\N\t\\N\n"
    "5\t0\t\\N\tOrte\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "8\t0\tOrte.Stadt = Kunden.Stadt\t\\N\t\\N\n"
    "#query Sortiert\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tName\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "11\t0\tName\t\\N\t\\N\n"
    "#query Groesste Rabatte\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "3\t18\t\\N\t2\t\\N\n"
    "6\t0\tRabatt\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "11\t0\tRabatt\tD\t\\N\n"
    // TOP inside IN, a correlated count, IN and BETWEEN on texts and dates,
    // Yes/No compared with numbers, ALL, a RIGHT JOIN and * over a view.
    "#query Mehr\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tk.Id\t\\N\t\\N\n"
    "6\t0\t(SELECT Count(*) FROM Bestellungen AS b WHERE b.KundeId = k.Id)\tN\t\\N\n"
    "6\t0\tk.Stadt IN ('BERLIN', 'k\xC3\xB6ln')\tIn\t\\N\n"
    "6\t0\tk.Seit BETWEEN #2000-01-01# AND #2020-12-31 12:00#\tZwischen\t\\N\n"
    "6\t0\tk.Name BETWEEN 'a' AND 'N'\tAN\t\\N\n"
    "6\t0\tk.Aktiv = -1 AND k.Aktiv <> False\tJa\t\\N\n"
    "6\t0\tk.Rabatt >= ALL (SELECT Rabatt FROM Kunden WHERE Rabatt Is Not Null)\tMax\t\\N\n"
    "5\t0\t\\N\tKunden\tk\n"
    "8\t0\tk.Id IN (SELECT TOP 2 KundeId FROM Bestellungen ORDER BY Betrag DESC) OR k.Id > 3\t\\N\t\\N\n"
    "#query Rechts\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\to.Land\t\\N\t\\N\n"
    "6\t0\tk.Id\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\tk\n"
    "5\t0\t\\N\tOrte\to\n"
    "7\t3\tk.Stadt = o.Stadt\tk\to\n"
    "#query Alle Berliner\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "3\t1\t\\N\t\\N\t\\N\n"
    "5\t0\t\\N\tBerliner\t\\N\n"
    // Refused: a parameter, a form's value, First, a crosstab, a query
    // reading a refused one, queries reading each other, a missing table;
    // left out: an update and a form's record source.
    "#query Nach Stadt\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "2\t10\t\\N\tWelche Stadt\t\\N\n"
    "6\t0\tName\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "8\t0\tStadt = [Welche Stadt]\t\\N\t\\N\n"
    "#query Aus Formular\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tName\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n"
    "8\t0\tId = [Forms]![Kunde]![Id]\t\\N\t\\N\n"
    "#query Erste Bestellung\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tFirst(Nr)\tF\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    "#query Kreuz\n"
    "1\t6\t\\N\t\\N\t\\N\n"
    "6\t2\tKundeId\t\\N\t\\N\n"
    "6\t1\tYear(Datum)\t\\N\t\\N\n"
    "6\t0\tSum(Betrag)\t\\N\t\\N\n"
    "5\t0\t\\N\tBestellungen\t\\N\n"
    "9\t2\tKundeId\t\\N\t\\N\n"
    "9\t1\tYear(Datum)\t\\N\t\\N\n"
    "#query Darauf\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tF\t\\N\t\\N\n"
    "5\t0\t\\N\tErste Bestellung\t\\N\n"
    "#query Kreis\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "3\t1\t\\N\t\\N\t\\N\n"
    "5\t0\t\\N\tKreis2\t\\N\n"
    "#query Kreis2\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "3\t1\t\\N\t\\N\t\\N\n"
    "5\t0\t\\N\tKreis\t\\N\n"
    "#query Verloren\n"
    "1\t1\t\\N\t\\N\t\\N\n"
    "6\t0\tName\t\\N\t\\N\n"
    "5\t0\t\\N\tAlte Kunden\t\\N\n"
    "#query Erhoehen\n"
    "1\t4\t\\N\t\\N\t\\N\n"
    "#query ~sq_fKunden\n"
    "#flags 3\n"
    "6\t0\tId\t\\N\t\\N\n"
    "5\t0\t\\N\tKunden\t\\N\n";

std::string ViewSql(const std::string& name) { return "SELECT * FROM [" + name + "]"; }

// The views expected, with whether their order is determined (ORDER BY on
// keys without ties).
struct ViewCase {
  const char* name;
  bool ordered;
};
const ViewCase kViews[] = {
    {"Gute Kunden", false},
    {"Zeichen", false},
    {"Umsatz", true},
    {"Berliner", true},
    {"Ausdruecke", false},
    {"Funktionen", false},
    {"Daten", false},
    {"Umwandlungen", false},
    {"Muster", true},
    {"Erste", false},
    {"Haelfte", true},
    {"Namen", false},
    {"Alle Orte", false},
    {"Staedte", false},
    {"Gruppen", false},
    {"Mit Bestellung", false},
    {"Orte der Bestellungen", false},
    {"Aktive Summe", false},
    {"Alles", false},
    {"Sortiert", true},
    {"Groesste Rabatte", true},
    {"Mehr", false},
    {"Rechts", false},
    {"Alle Berliner", false},
    {"Dezimal", false},
    {"Dezimal Summe", false},
    {"Randfaelle", false},
    {"Randfaelle Daten", false},
    {"Erste Positive", true},
    {"Dezimal Mittel", false},
    {"Eine Gruppe", false},
};

// The refused queries and a part of the reason the script's comment gives.
const std::pair<const char*, const char*> kRefused[] = {
    {"Nach Stadt", "a parameter query: it asks for [Welche Stadt]"},
    {"Aus Formular", "of a form or report of the Access application"},
    {"Erste Bestellung", "First"},
    {"Kreuz", "crosstab"},
    {"Darauf", "it reads the query 'Erste Bestellung', which has no MySQL form"},
    {"Kreis", "refers to itself"},
    {"Kreis2", "refers to itself"},
    {"Verloren", "'Alte Kunden' does not exist"},
};

TEST(DumpViews, EveryTranslatedQueryIsAViewWithTheEnginesRows) {
  TempDir dir;
  const std::string path = dir.File("shop.mdb");
  WriteMdb(kShop, path);
  const ProgramResult dumped = RunTablorn({"--type=DUMP", "--output=dump.sql", path}, "C", dir.Path());
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
  const std::string script = ReadFile(dir.File("dump.sql"));
  CreateDatabase("views");
  const ProgramResult load = Server().Load("views", dir.File("dump.sql"), "STRICT_ALL_TABLES,ONLY_FULL_GROUP_BY");
  ASSERT_EQ(load.exitCode, 0) << load.err;

  // The view of a query comes after the view it reads.
  EXPECT_LT(script.find("CREATE OR REPLACE VIEW `Umsatz`"), script.find("CREATE OR REPLACE VIEW `Gute Kunden`"));
  size_t views = 0;
  for (const ViewCase& v : kViews) {
    SCOPED_TRACE(std::string("query ") + v.name);
    if (script.find(std::string("CREATE OR REPLACE VIEW `") + v.name + "`") == std::string::npos) {
      const size_t at = script.find(std::string("-- query ") + v.name + " ");
      ADD_FAILURE() << "no view: " << (at == std::string::npos ? "" : script.substr(at, script.find('\n', at) - at));
      continue;
    }
    const Rows engine = EngineRows(path, ViewSql(v.name));
    EXPECT_FALSE(engine.rows.empty());
    const std::vector<std::string> server =
        ServerRows("views", "SELECT * FROM `" + std::string(v.name) + "`", engine.cells);
    if (v.ordered) {
      EXPECT_EQ(server, engine.rows);
    } else {
      EXPECT_EQ(Sorted(server), Sorted(engine.rows));
    }
    ++views;
  }
  // The documented difference: utf8mb4_unicode_520_ci ignores accents,
  // the engine tells "ë" from "e" (both ignore case).
  EXPECT_EQ(Sorted(EngineRows(path, ViewSql("Nicht Muster")).rows), (std::vector<std::string>{"3", "4"}));
  EXPECT_EQ(Sorted(ServerRows("views", "SELECT * FROM `" + std::string("Nicht Muster") + "`", {Cell::kNumber})),
            std::vector<std::string>{"3"});

  // The column names are the engine's: Expr1000 for an unnamed expression.
  EXPECT_NE(script.find("CREATE OR REPLACE VIEW `Ausdruecke` (`Id`,`Expr1000`,`Plus`"), std::string::npos);

  for (const auto& [name, reason] : kRefused) {
    SCOPED_TRACE(std::string("query ") + name);
    const std::string comment = std::string("-- query ") + name + " is no view: ";
    const size_t at = script.find(comment);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(script.substr(at, script.find('\n', at) - at).find(reason), std::string::npos);
    EXPECT_NE(dumped.err.find(std::string("query \"") + name + "\" is no view"), std::string::npos);
  }
  EXPECT_NE(script.find("-- query Erhoehen is no view: "), std::string::npos);
  EXPECT_NE(script.find("-- query ~sq_fKunden is the record source of a form or report"), std::string::npos);
  EXPECT_EQ(dumped.err.find("Erhoehen"), std::string::npos) << "an action query is no warning";
  std::printf("%zu views compared, %zu queries refused\n", views, std::size(kRefused));
}

// The demo's saved query, written by the same description as the README's
// examples use.
TEST(DumpViews, TheDemosQueryIsAViewWithTheEnginesRows) {
  TempDir dir;
  const std::string path = dir.File("shop.mdb");
  WriteMdb(ReadFile(std::string(TABLORN_EXAMPLES_DIR) + "/shop.txt"), path);
  const ProgramResult dumped = RunTablorn({"--type=DUMP", "--output=dump.sql", path}, "C", dir.Path());
  ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
  CreateDatabase("demo");
  const ProgramResult load = Server().Load("demo", dir.File("dump.sql"), "STRICT_ALL_TABLES,ONLY_FULL_GROUP_BY");
  ASSERT_EQ(load.exitCode, 0) << load.err;
  const std::vector<access::SavedQueryInfo> queries = access::ReadSavedQueries(access::Database(path));
  ASSERT_EQ(queries.size(), 1u);
  const Rows engine = EngineRows(path, ViewSql(queries[0].name));
  EXPECT_FALSE(engine.rows.empty());
  EXPECT_EQ(Sorted(ServerRows("demo", "SELECT * FROM `" + std::string(queries[0].name) + "`", engine.cells)),
            Sorted(engine.rows));
}

}  // namespace
}  // namespace tablorn::test
