// Crosstab queries: the row headings, then one column per pivot value
// (sorted, or in the order IN lists them), each the TRANSFORM aggregate
// over its rows, Null where there are none.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "engine_tables.h"
#include "ulib/error.h"

namespace tablorn::engine::testing {
namespace {

struct Case {
  const char* sql;
  std::vector<std::string> columns;
  std::vector<std::string> rows;
};

// Saved crosstabs as Access stores them: the TRANSFORM column (flag 0), the
// row headings (flag 2) and the pivot (flag 1); one with a type row, one
// with its type in MSysObjects.Flags only. Fixed column headings (the
// query's Column Headings) stand in the pivot row's expression as
// "pivot In (values)", the pivot's GROUP BY row (flag 1) without them.
const std::string kCrosstabs = std::string(kTables) + R"(#query Kreuz
1	6	\N	\N	\N
6	0	Sum(Betrag)	S	\N
6	2	KundeId	\N	\N
6	1	Month(Datum)	\N	\N
5	0	\N	Bestellungen	\N
9	2	KundeId	\N	\N
#query Kreuz ohne Typ
#flags 16
6	0	Count(*)	\N	\N
6	2	Aktiv	\N	\N
6	1	Stadt	\N	\N
5	0	\N	Kunden	\N
9	2	Aktiv	\N	\N
#query Kreuz fest
1	6	\N	\N	\N
6	0	Sum(Betrag)	S	\N
6	2	KundeId	\N	\N
6	1	Month(Datum) In (3,5,1)	\N	\N
5	0	\N	Bestellungen	\N
9	2	KundeId	\N	\N
9	1	Month(Datum)	\N	\N
#query Kreuz Städte
#flags 16
6	0	Count(*)	AnzahlVonId	\N
6	2	Aktiv	\N	\N
6	1	Kunden.Stadt In ("Hamburg","Paris","berlin")	\N	\N
5	0	\N	Kunden	\N
9	2	Aktiv	\N	\N
9	1	Kunden.Stadt	\N	\N
)";

TEST(Crosstab, ColumnsPerPivotValue) {
  const std::vector<Case> cases = {
      {"TRANSFORM Sum(Betrag) SELECT KundeId FROM Bestellungen GROUP BY KundeId PIVOT Month(Datum)",
       {"KundeId", "1", "2", "3"},
       {"1|100|250.5|Null", "2|Null|75|Null", "9|Null|Null|10"}},
      {"TRANSFORM Sum(Betrag) AS S SELECT KundeId FROM Bestellungen GROUP BY KundeId PIVOT Month(Datum) IN (3, 1)",
       {"KundeId", "3", "1"},
       {"1|Null|100", "2|Null|Null", "9|10|Null"}},
      {"TRANSFORM Count(*) SELECT Year(Datum) AS J FROM Bestellungen GROUP BY Year(Datum) PIVOT KundeId;",
       {"J", "1", "2", "9"},
       {"2024|2|1|1"}},
      // A Null pivot value gets the column "<>", first; texts are told
      // apart without regard to case; rows sorted by their headings.
      {"TRANSFORM Count(*) SELECT Aktiv FROM Kunden GROUP BY Aktiv PIVOT Stadt",
       {"Aktiv", "<>", "Berlin", "Hamburg", "München"},
       {"True|1|2|Null|Null", "False|Null|Null|1|1"}},
      {"TRANSFORM Count(*) SELECT Aktiv FROM Kunden GROUP BY Aktiv PIVOT Stadt IN ('Hamburg', 'Paris', 'berlin')",
       {"Aktiv", "Hamburg", "Paris", "berlin"},
       {"True|Null|Null|2", "False|1|Null|Null"}},
      {"TRANSFORM Sum(Umsatz) SELECT Aktiv FROM Kunden WHERE Id < 5 GROUP BY Aktiv ORDER BY Aktiv DESC PIVOT Stadt "
       "IN ('Berlin')",
       {"Aktiv", "Berlin"},
       {"False|Null", "True|1500.5"}},
      {"TRANSFORM Max(Betrag) * 2 SELECT KundeId, Count(*) AS N FROM Bestellungen GROUP BY KundeId PIVOT "
       "IIf(Betrag > 80, 'hoch', 'tief')",
       {"KundeId", "N", "hoch", "tief"},
       {"1|2|501|Null", "2|1|Null|150", "9|1|Null|20"}},
      {"SELECT * FROM Kreuz", {"KundeId", "1", "2", "3"}, {"1|100|250.5|Null", "2|Null|75|Null", "9|Null|Null|10"}},
      {"SELECT K.[2] FROM Kreuz AS K WHERE K.KundeId = 1", {"2"}, {"250.5"}},
      {"SELECT * FROM [Kreuz ohne Typ]",
       {"Aktiv", "<>", "Berlin", "Hamburg", "München"},
       {"True|1|2|Null|Null", "False|Null|Null|1|1"}},
      // The fixed headings in their order: February left out, May Null
      // throughout, customer 2 still a row of its own.
      {"SELECT * FROM [Kreuz fest]",
       {"KundeId", "3", "5", "1"},
       {"1|Null|Null|100", "2|Null|Null|Null", "9|10|Null|Null"}},
      {"SELECT * FROM [Kreuz Städte]",
       {"Aktiv", "Hamburg", "Paris", "berlin"},
       {"True|Null|Null|2", "False|1|Null|Null"}},
      {"SELECT F.[5], F.[1] FROM [Kreuz fest] AS F WHERE F.KundeId = 1", {"5", "1"}, {"Null|100"}},
  };
  const EngineFixture db(kCrosstabs, Backend::kAccessFile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      const EngineFixture::Result r = db.Run(c.sql);
      std::vector<std::string> names;
      for (const ResultColumn& column : r.columns) names.push_back(column.name);
      EXPECT_EQ(names, c.columns);
      EXPECT_EQ(r.rows, c.rows);
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // The statement forms also in memory, where the translator alone runs.
  const EngineFixture memory(kTables);
  EXPECT_EQ(memory.Run(cases[0].sql).rows, cases[0].rows);
  EXPECT_EQ(memory.Run(cases[3].sql).rows, cases[3].rows);
}

TEST(Crosstab, Errors) {
  const EngineFixture db(kTables);
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"TRANSFORM Sum(Betrag) SELECT KundeId FROM Bestellungen PIVOT Nr", "A crosstab query needs GROUP BY"},
      {"TRANSFORM Betrag SELECT KundeId FROM Bestellungen GROUP BY KundeId PIVOT Nr",
       "TRANSFORM needs an aggregate function"},
      {"TRANSFORM Sum(Betrag) SELECT KundeId FROM Bestellungen GROUP BY KundeId", "expected PIVOT"},
      {"TRANSFORM Sum(Betrag) SELECT KundeId FROM Bestellungen GROUP BY KundeId PIVOT Sum(Nr)",
       "An aggregate function cannot stand in PIVOT"},
  };
  for (const auto& [sql, message] : cases) {
    std::string got = "(no error)";
    try {
      db.Run(sql);
    } catch (const Error& e) {
      got = e.what();
    }
    EXPECT_NE(got.find(message), std::string::npos) << sql << "\n  gave: " << got;
  }
}

}  // namespace
}  // namespace tablorn::engine::testing
