// The rows of a query as the engine gives them and as a MariaDB server gives them, in one normal form to compare.
#pragma once

#include <string>
#include <vector>

namespace tablorn::test {

// Numbers are compared by value to 12 significant digits (the engine's
// doubles and MySQL's agree to the last bit where both compute in doubles;
// Currency and Decimal arithmetic is exact on both sides, but MySQL may
// print more decimals); dates to the second; texts exactly; Yes/No as -1
// and 0.
enum class Cell { kNumber, kDate, kText };

struct Rows {
  std::vector<Cell> cells;        // the engine's value kinds by column
  std::vector<std::string> rows;  // normal values joined by TAB
};

// The engine's rows of an Access statement on the file.
Rows EngineRows(const std::string& path, const std::string& sql);

// The server's rows of a MySQL statement, each value in the normal form of
// its column's cell kind.
std::vector<std::string> ServerRows(const std::string& database, const std::string& sql,
                                    const std::vector<Cell>& cells);

// The same for the client's batch output of one statement.
std::vector<std::string> NormalRows(const std::string& out, const std::vector<Cell>& cells);

std::vector<std::string> Sorted(std::vector<std::string> rows);

}  // namespace tablorn::test
