// The MySQL column types of a result set's columns, from the kinds the record source gives.
#include "export/result_column_types.h"

namespace tablorn {

ResultColumnType MySqlTypeOfField(const Field& field) {
  switch (field.DataType()) {
    case ftBoolean: return {"BOOLEAN"};
    case ftWord: return {"TINYINT UNSIGNED"};
    case ftSmallint: return {"SMALLINT"};
    case ftInteger:
    case ftAutoInc: return {"INT"};
    case ftLargeint: return {"BIGINT"};
    case ftFloat:
    case ftCurrency: return {"DOUBLE"};
    case ftDate: return {"DATE"};
    case ftTime: return {"TIME(3)"};
    case ftDateTime: return {"DATETIME(3)"};
    case ftGuid: return {"CHAR(38)"};
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
      // The size counts bytes of storage: two a character in Jet 4 files,
      // one in Jet 3, so it holds the characters in both.
      if (field.Size() > 0 && field.Size() <= 1024) return {"VARCHAR(" + std::to_string(field.Size()) + ")"};
      return {"LONGTEXT", true};
    case ftBlob:
    case ftBytes:
    case ftVarBytes: return {"LONGBLOB", true};
    default: return {"LONGTEXT", true};
  }
}

}  // namespace tablorn
