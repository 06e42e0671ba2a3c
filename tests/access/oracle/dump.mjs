// Dumps every table of an Access file as read by mdb-reader, an
// independent reader, in a canonical form the reader tests compare with:
// one JSON document {"tables": [{"name", "columns", "types", "rows"}]}.
// Every value is null or a string:
//   integers, BigInt, Currency, Decimal  exact decimal text
//   Single, Double                       "n:" + shortest round-trip text
//   Date/Time                            "ms:" + milliseconds since 1970 (as mdb-reader rounds)
//   Date/Time Extended                   "YYYY-MM-DD HH:MM:SS.fffffff"
//   Yes/No                               "1" / "0"
//   GUID                                 "{XXXXXXXX-...}" upper case
//   Binary, OLE                          upper-case hex
//   Text, Memo                           the text
//   Complex                              attachment file names joined with "; "
// A value mdb-reader cannot read becomes {"error": message}.
import fs from "node:fs";
import MDBReader from "mdb-reader";

function canonical(type, value) {
  if (value === null || value === undefined) return null;
  switch (type) {
    case "boolean": return value ? "1" : "0";
    case "byte": case "integer": case "long": return String(value);
    case "bigint": return value.toString();
    case "currency": case "numeric": return String(value);
    case "float": case "double": return "n:" + String(value);
    case "datetime": return "ms:" + String(value.getTime());
    case "datetimextended": {
      const m = /^(\d+)\.(\d\d)\.(\d\d) (\d\d:\d\d:\d\d)\.(\d{9})$/.exec(value);
      return m ? `${m[1].padStart(4, "0")}-${m[2]}-${m[3]} ${m[4]}.${m[5].slice(0, 7)}` : "bad:" + value;
    }
    case "repid": return "{" + value.toUpperCase() + "}";
    case "binary": case "ole": return Buffer.from(value).toString("hex").toUpperCase();
    case "complex": return value.map((a) => a.name).join("; ");
    default: return String(value);
  }
}

const file = process.argv[2];
const password = process.argv[3];
const reader = new MDBReader(fs.readFileSync(file), password ? { password } : {});
const tables = [];
for (const name of reader.getTableNames()) {
  const table = reader.getTable(name);
  const columns = table.getColumns();
  let data;
  try {
    data = table.getData();
  } catch (e) {
    // A column mdb-reader cannot read fails every row: read the table
    // column by column and mark the unreadable values.
    const byColumn = columns.map((c) => {
      try {
        return table.getData({ columns: [c.name] }).map((row) => row[c.name]);
      } catch (inner) {
        return null;
      }
    });
    const count = Math.max(0, ...byColumn.map((values) => (values ? values.length : 0)));
    data = [];
    for (let r = 0; r < count; ++r) {
      data.push(Object.fromEntries(columns.map((c, i) => [c.name, byColumn[i] ? byColumn[i][r] : { error: "unreadable" }])));
    }
  }
  const rows = data.map((row) => columns.map((c) => {
    const v = row[c.name];
    return v !== null && typeof v === "object" && "error" in v ? v : canonical(c.type, v);
  }));
  tables.push({ name, columns: columns.map((c) => c.name), types: columns.map((c) => c.type), rows });
}
process.stdout.write(JSON.stringify({ tables }));
