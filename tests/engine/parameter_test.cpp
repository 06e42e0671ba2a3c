// Parameters: values given for PARAMETERS declarations, [Forms]! references
// and names no column has, converted to the declared type; and the errors
// for a missing or unfitting value.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "engine_tables.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

struct Case {
  const char* sql;
  std::vector<ParameterValue> given;
  std::vector<std::string> rows;  // or, for an error, the start of its message in rows[0]
};

std::vector<std::string> RunOrError(const EngineFixture& db, const Case& c) {
  try {
    return db.Run(c.sql, c.given).rows;
  } catch (const Error& e) {
    return {e.what()};
  }
}

TEST(Parameters, GivenValuesTakeTheDeclaredType) {
  const std::vector<Case> cases = {
      {"PARAMETERS [Ab] DateTime; SELECT Id FROM Kunden WHERE Seit >= Ab ORDER BY Id",
       {{"ab", "1/1/2020"}},
       {"1", "2", "5"}},
      {"PARAMETERS [Ab] DateTime; SELECT Id FROM Kunden WHERE Seit >= [Ab] ORDER BY Id",
       {{"[Ab]", "2024-02-29 08:00"}},
       {"2", "5"}},
      {"PARAMETERS Ort Text(30); SELECT Id FROM Kunden WHERE Stadt = Ort ORDER BY Id", {{"Ort", "berlin"}}, {"1", "3"}},
      {"PARAMETERS [Welcher Kunde] Long; SELECT Name FROM Kunden WHERE Id = [Welcher Kunde]",
       {{"welcher kunde", " 3 "}},
       {"Schmidt"}},
      {"PARAMETERS Grenze Currency; SELECT Id FROM Kunden WHERE Umsatz > Grenze ORDER BY Id",
       {{"Grenze", "299.99"}},
       {"1", "4"}},
      {"PARAMETERS [Aktiv?] Bit; SELECT Count(*) FROM Kunden WHERE Aktiv = [Aktiv?]", {{"Aktiv?", "No"}}, {"2"}},
      // The declared type makes the value: a Long parameter 2.5 is 2 (as CLng rounds).
      {"PARAMETERS N Long; SELECT N, N * 2 FROM One", {{"N", "2.5"}}, {"2|4"}},
      {"PARAMETERS T Text; SELECT T & 'x' FROM One", {{"T", "it's"}}, {"it'sx"}},
      // Undeclared: [Forms]! references and names no column has; a number
      // where the value reads as one.
      {"SELECT Name FROM Kunden WHERE Id = [Forms]![Kunden]![Id]", {{"Forms!Kunden!Id", "3"}}, {"Schmidt"}},
      {"SELECT Name FROM Kunden WHERE Id = Forms!Kunden!Id", {{"[Forms]![Kunden]![Id]", "3"}}, {"Schmidt"}},
      {"SELECT Id FROM Kunden WHERE Name = [Wer?]", {{"Wer?", "Meier AG"}}, {"2"}},
      // A value given for a name that is a column does not replace it.
      {"SELECT Id FROM Kunden WHERE Id = 1", {{"Id", "2"}}, {"1"}},
      // Errors: a missing value names the parameter and its type.
      {"PARAMETERS [Ab] DateTime; SELECT Id FROM Kunden WHERE Seit >= Ab",
       {},
       {"The statement needs a value for the parameter [Ab] (Date/Time), which Access would ask for; give it as "
        "--param=\"Ab=value\" (at position 63"}},
      {"SELECT Id FROM Kunden WHERE Id = [Forms]![F]![X]",
       {{"Forms!F!Y", "1"}},
       {"The statement needs a value for the parameter [Forms]![F]![X] (Value)"}},
      {"PARAMETERS [Ab] DateTime; SELECT Id FROM Kunden WHERE Seit >= Ab",
       {{"Ab", "bald"}},
       {"The value 'bald' given for the parameter [Ab] is not a Date/Time"}},
      {"PARAMETERS B Byte; SELECT B FROM One",
       {{"B", "256"}},
       {"The value '256' given for the parameter [B] is not a Byte"}},
      {"PARAMETERS X Farbe; SELECT 1 FROM One", {}, {"The parameter [X] has a type Access does not know: Farbe"}},
      {"PARAMETERS X Text SELECT 1 FROM One", {}, {"Syntax error in SQL statement at position 19: expected \";\""}},
  };
  for (const Backend backend : {Backend::kMemory, Backend::kAccessFile}) {
    SCOPED_TRACE(BackendName(backend));
    const EngineFixture db(kTables, backend);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.sql);
      const std::vector<std::string> got = RunOrError(db, c);
      if (c.rows.size() == 1 && c.rows[0].size() > 30) {
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].substr(0, c.rows[0].size()), c.rows[0]);
      } else {
        EXPECT_EQ(got, c.rows);
      }
    }
  }
}

// A saved query's parameter rows become its PARAMETERS clause: the values
// given for the statement reach the queries it names.
TEST(Parameters, SavedParameterQueries) {
  const EngineFixture db(std::string(kTables) + R"(#query Kunden seit
2	8	\N	Ab	\N
6	0	Id	\N	\N
5	0	\N	Kunden	\N
8	0	Seit >= [Ab]	\N	\N
#query Formular
6	0	Name	\N	\N
5	0	\N	Kunden	\N
8	0	Id = [Forms]![Kunden]![Id]	\N	\N
)",
                         Backend::kAccessFile);
  EXPECT_EQ(db.Run("SELECT * FROM [Kunden seit] ORDER BY Id", {{"Ab", "12/31/2023"}}).rows,
            (std::vector<std::string>{"2", "5"}));
  EXPECT_EQ(db.Run("SELECT * FROM Formular", {{"Forms!Kunden!Id", "4"}}).rows, std::vector<std::string>{"müller gmbh"});
  std::string message;
  try {
    db.Run("SELECT * FROM [Kunden seit]");
  } catch (const Error& e) {
    message = e.what();
  }
  const std::string expected =
      "The saved query 'Kunden seit' cannot be used: The statement needs a value for the parameter [Ab] (Date/Time)";
  EXPECT_EQ(message.substr(0, expected.size()), expected);
}

}  // namespace
}  // namespace tablorn::engine::testing
