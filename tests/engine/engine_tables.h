#pragma once

// The tables the engine's case tables run over, in mkmdb's description
// format (so that the same cases can run over an Access file).
namespace tablorn::engine::testing {

inline constexpr const char* kTables = R"(#table Kunden
Id:Long	Name:Text(50)	Stadt:Text(30)	Seit:DateTime	Aktiv:YesNo	Umsatz:Currency
1	Müller GmbH	Berlin	2020-03-15	yes	1500.5
2	Meier AG	Hamburg	2031-01-01	no	200
3	Schmidt	Berlin	\N	yes	\N
4	müller gmbh	München	2019-12-31 23:59:59	no	300
5	Özdemir	\N	2024-02-29 08:00:00	yes	50
#table Bestellungen
Nr:Long	KundeId:Long	Betrag:Double	Datum:DateTime
10	1	100	2024-01-05
11	1	250.5	2024-02-10
12	2	75	2024-02-11
13	9	10	2024-03-01
#table table1
id:Long	a:Text(10)
1	x
2	y
#table table2
id:Long	b:Text(10)
1	p
3	q
#table table3
id:Long	timestamp:DateTime
1	2026-12-15
2	2026-12-17 10:00:00
#table One
N:Long	S:Text(20)	D:DateTime
\N	\N	\N
)";

}  // namespace tablorn::engine::testing
