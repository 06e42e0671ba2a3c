// A sample database of any number of rows, for benchmarks.
#pragma once

#include <cstdint>
#include <string>

namespace tablorn::mkmdb {

// Writes a database with one table "Sample" of the given number of rows and
// ten columns, for benchmarks; row i (from 0) holds:
//   Id:Long            i
//   Name:Text(50)      "Kunde <i> Müller"
//   City:Text(40)      one of "Köln", "Zürich", "São Paulo", "Łódź", "Ørsted"  (i % 5)
//   Quantity:Integer   i % 1000
//   Price:Currency     (i % 100000) / 100, two decimals, e.g. "1234.56"
//   Weight:Double      i / 8, e.g. "0.125"
//   Ordered:DateTime   2020-01-01 00:00:00 plus i minutes
//   Paid:YesNo         i % 3 == 0
//   Note:Memo          NULL when i % 10 == 9, else "Bestellung <i>, bitte \"prüfen\""
//   Category:Byte      i % 256
void WriteSampleDatabase(const std::string& path, std::uint64_t rows);

}  // namespace tablorn::mkmdb
