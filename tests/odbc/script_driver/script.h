#pragma once

// The script of the scripted test driver. A script is a text file, one
// directive per line ("#" starts a comment line):
//
//   column NAME type=VARCHAR size=20 [digits=N] [autounique] [money]
//          [unsigned] [updatable=0] [typename="T"] [vtype=N]
//          [fail=autounique,money,unsigned,updatable,name,typename]
//          [quirk=float4,bit4,ssneg,nolen]
//   row VALUE ...            one row, a value per column
//   generate N VALUE ...     N rows; "{n}" in a value becomes the row number
//   fail CALL [col=N] [row=N] [attr=N] [ctype=N] [skip=N] [count=N] rc=N
//                            the first `skip` matching calls pass, then
//                            `count` of them (default all) fail
//   diag SQLSTATE NATIVE "message"    a record of the previous fail line;
//                            "{connection}" in the message stands for the
//                            connection string as the driver received it
//   trace                    log every call to SCRIPT.trace
//   pause MS [row=N]         the fetch of row N (default 1) first sleeps MS
//                            milliseconds: an export that lasts, at any speed
//   change row=N             the fetch of row N appends a comment line to the
//                            script file: a database written to while read
//
// Values: NULL, a bare word, "quoted text" (escapes \\ \" \t \r \n \0 \xHH),
// x"hex bytes" (raw UTF-16LE for wide columns), each optionally followed by
// flags: !notal (indicator SQL_NO_TOTAL while data remains), !nodata
// (SQL_NO_DATA on the first read), !info (SQL_SUCCESS_WITH_INFO), !ind=N
// (that indicator). A value of !nodata alone has no text.
//
// Quirks mimic defects of real drivers: float4 (SQL_C_DOUBLE gets a 4-byte
// float and indicator 4), bit4 (SQL_C_BIT writes 4 bytes), ssneg (negative
// values fail as SQL_C_SSHORT), nolen (SQL_DESC_NAME leaves the length unset),
// textdouble (SQL_C_DOUBLE gets the value's text).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace script {

struct Value {
  bool null = false;
  bool raw = false;
  bool noTotal = false;
  bool noData = false;
  bool info = false;
  std::optional<int64_t> indicator;
  std::string bytes;
};

struct Column {
  std::string name;
  int sqlType = 12;
  uint64_t size = 0;
  int digits = 0;
  bool autoUnique = false;
  bool money = false;
  bool isUnsigned = false;
  bool updatable = true;
  std::string typeName;
  int variantType = 0;
  std::vector<std::string> failing;  // attribute names answered with SQL_ERROR
  std::vector<std::string> quirks;
  bool Fails(const std::string& attribute) const;
  bool Has(const std::string& quirk) const;
};

struct Diag {
  std::string state;
  int32_t native = 0;
  std::string text;
};

struct Failure {
  std::string call;
  int col = -1;
  int64_t row = -1;
  int attr = -1;
  int ctype = -1;
  int skip = 0;    // matching calls that still pass
  int count = -1;  // remaining failures; -1 for every matching call
  int rc = -1;
  std::vector<Diag> diags;
};

struct Script {
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;
  int64_t generated = 0;
  std::vector<Value> pattern;
  std::vector<Failure> failures;
  bool trace = false;
  int pauseMs = 0;
  int64_t pauseRow = 1;
  int64_t changeRow = 0;  // 0: the file is never changed
};

// Reads a script file; throws std::runtime_error with the line on errors.
Script Load(const std::string& path);

}  // namespace script
