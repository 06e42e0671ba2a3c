// Writing the benchmark sample database.
#include "mkmdb/sample.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "mkmdb/database_writer.h"

namespace tablorn::mkmdb {

// Generates the sample table row by row: the column specs are parsed and given to BeginTable, each
// AddRow takes one row of text fields, and Finish comes last. The values depend on the row number
// alone, so equal counts give equal rows.
void WriteSampleDatabase(const std::string& path, std::uint64_t rows) {
  DatabaseWriter db(path);
  std::vector<Column> columns;
  for (const char* spec : {"Id:Long", "Name:Text(50)", "City:Text(40)", "Quantity:Integer", "Price:Currency",
                           "Weight:Double", "Ordered:DateTime", "Paid:YesNo", "Note:Memo", "Category:Byte"}) {
    columns.push_back(ParseColumnSpec(spec));
  }
  db.BeginTable("Sample", std::move(columns));
  static const char* const kCities[] = {"Köln", "Zürich", "São Paulo", "Łódź", "Ørsted"};
  // id has room for the 20 digits of the largest 64-bit number and the final NUL.
  char id[24], name[64], quantity[16], price[32], weight[32], ordered[32], note[64], category[8];
  for (std::uint64_t i = 0; i < rows; ++i) {
    const auto n = static_cast<unsigned long long>(i);
    std::snprintf(id, sizeof id, "%llu", n);
    std::snprintf(name, sizeof name, "Kunde %llu Müller", n);
    std::snprintf(quantity, sizeof quantity, "%llu", n % 1000);
    // Row 123456 keeps 23456 after the first remainder and becomes "234.56".
    std::snprintf(price, sizeof price, "%llu.%02llu", (n % 100000) / 100, n % 100);
    // Eighths are exact in three decimals: row 13 gives 1 and 5 * 125, thus "1.625".
    std::snprintf(weight, sizeof weight, "%llu.%03llu", n / 8, (n % 8) * 125);
    // Minutes from 2020-01-01 (day 43831 after 1899-12-30), as a civil date.
    const std::time_t t = static_cast<std::time_t>(1577836800LL + static_cast<long long>(n) * 60);
    std::tm tm{};
    // UTC keeps the machine's time zone out of the values; row 1440 is 2020-01-02 00:00:00
    // everywhere.
    gmtime_r(&t, &tm);
    std::strftime(ordered, sizeof ordered, "%Y-%m-%d %H:%M:%S", &tm);
    std::snprintf(note, sizeof note, "Bestellung %llu, bitte \"prüfen\"", n);
    std::snprintf(category, sizeof category, "%llu", n % 256);
    // clang-format off
    const FieldText row[] = {id, name, kCities[n % 5], quantity, price, weight, ordered, n % 3 == 0 ? "1" : "0",
                             n % 10 == 9 ? FieldText() : FieldText(note), category};
    // clang-format on
    db.AddRow(row);
  }
  db.Finish();
}

}  // namespace tablorn::mkmdb
