// The rows of a query as the engine gives them and as a MariaDB server gives them, in one normal form to compare.
#include "normal_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/engine_record_source.h"
#include "format/date_time.h"
#include "support/mariadb_server.h"

namespace tablorn::test {
namespace {

std::string NumberText(double v) {
  if (v == 0) return "0";
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", v);
  return text;
}

std::string DateText(double v) {
  const TDateTimeFields f = DecodeDateTime(v);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
  return text;
}

// The client's batch output writes TAB, LF, NUL and the backslash as \t, \n, \0, \\.
std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\\' || k + 1 == text.size()) {
      out += text[k];
      continue;
    }
    const char c = text[++k];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == '0' ? '\0' : c;
  }
  return out;
}

}  // namespace

Rows EngineRows(const std::string& path, const std::string& sql) {
  RegionalSettings regional;
  regional.codePage = CodePage{TextMode::Utf8, "UTF-8"};
  engine::EngineRecordSource source(engine::EngineSettings{path, "", regional});
  source.Open(sql);
  Rows out;
  out.cells.assign(static_cast<size_t>(source.FieldCount()), Cell::kText);
  for (; !source.Eof(); source.Next()) {
    std::string line;
    for (int i = 0; i < source.FieldCount(); ++i) {
      const FieldValue v = source.Fields(i).Value();
      Cell& cell = out.cells[static_cast<size_t>(i)];
      std::string text;
      switch (v.type) {
        case ValueType::kNull: text = "NULL"; break;
        case ValueType::kInteger:
          text = NumberText(static_cast<double>(v.integer));
          cell = Cell::kNumber;
          break;
        case ValueType::kCurrency:
          text = NumberText(static_cast<double>(v.integer) / 10000);
          cell = Cell::kNumber;
          break;
        case ValueType::kBoolean:
          text = v.boolean ? "-1" : "0";
          cell = Cell::kNumber;
          break;
        case ValueType::kDouble:
          text = NumberText(v.real);
          cell = Cell::kNumber;
          break;
        case ValueType::kDateTime:
          text = DateText(v.real);
          cell = Cell::kDate;
          break;
        default: text = std::string(v.bytes);
      }
      line += (i ? "\t" : "") + text;
    }
    out.rows.push_back(line);
  }
  source.Close();
  return out;
}

std::vector<std::string> ServerRows(const std::string& database, const std::string& sql,
                                    const std::vector<Cell>& cells) {
  const ProgramResult r = Server().Client({database, "-e", sql});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return NormalRows(r.out, cells);
}

std::vector<std::string> NormalRows(const std::string& out, const std::vector<Cell>& cells) {
  std::vector<std::string> rows;
  for (size_t at = 0; at < out.size();) {
    const size_t end = std::min(out.find('\n', at), out.size());
    const std::string line = out.substr(at, end - at);
    at = end + 1;
    std::string normal;
    size_t from = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      const size_t tab = std::min(line.find('\t', from), line.size());
      std::string value = line.substr(from, tab - from);
      from = tab + 1;
      if (value != "NULL") {
        if (cells[i] == Cell::kNumber) value = NumberText(std::strtod(value.c_str(), nullptr));
        if (cells[i] == Cell::kDate) value = value.substr(0, 19);
        if (cells[i] == Cell::kText) value = Unescaped(value);
      }
      normal += (i ? "\t" : "") + value;
    }
    rows.push_back(normal);
  }
  return rows;
}

std::vector<std::string> Sorted(std::vector<std::string> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace tablorn::test
