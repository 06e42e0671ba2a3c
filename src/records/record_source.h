// What the writers and the run read of one export's result set, whichever route gives it.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/field.h"

namespace tablorn {

// What the writers and the run control read of one export's result set: its
// fields, the current row and the walk to the end. The ODBC route
// (source/odbc_record_source.h) implements it.
//
// A second route plugs in by deriving from this class and filling a
// ResultSet (source/result_set.h) through its row-building API: describe the
// fields with AddField and FixLayout, then build every row with BeginRow,
// SetState, FixedSlot or VariableData and EndVariable, and EndRow; SetEof
// when no row follows. Fields then hand out the same texts whichever route
// filled them. The run control gets every record source from one function
// (Connect in app/connect.cpp), which is the only place that picks a route.
//
// Contract:
//   Open      runs the statement; afterwards the first row is current, or
//             Eof is true when there is none.
//   Fields    the field objects stay valid and keep their place from Open to
//             Close, so callers may hold references to them across rows.
//   Next      makes the next row current; at the end sets Eof and keeps the
//             last row current. Does nothing once Eof is set. A failure to
//             read a row surfaces here as tablorn::Error.
//   Close     ends the export's use of the database and reports a failure to
//             do so. The destructor releases whatever is left without a word.
//
// One virtual call per row (Eof, Next); values are read through the
// non-virtual Field methods.
class RecordSource {
 public:
  virtual ~RecordSource() = default;

  virtual void Open(std::string_view sql) = 0;
  virtual void Close() = 0;

  virtual int FieldCount() const = 0;
  // The field at a 0-based index; its FieldNo is the 1-based position.
  virtual const Field& Fields(int index) const = 0;

  virtual bool Eof() const = 0;
  virtual void Next() = 0;
  // Rows read so far, the current one included.
  virtual uint64_t RowsRead() const = 0;
};

}  // namespace tablorn
