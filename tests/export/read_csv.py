#!/usr/bin/env python3
"""Reads a CSV file with Python's csv module, as a user's next tool would.

    read_csv.py FILE SEPARATOR TYPES

TYPES names the kind of every column, comma-separated: text, int, float,
decimal, datetime, bool or hex. Prints one line per record, its fields
joined by TAB: a text as the hexadecimal digits of its UTF-8 bytes, a value
of the other kinds as Python reads it (int(), float(), Decimal(),
date/datetime.fromisoformat(), 0 or 1, bytes.fromhex()), and an empty field
of those kinds as NULL: a number, date or binary value is never empty. A
value that its kind cannot read ends the script with an error.
"""
import csv
import datetime
import decimal
import sys


def read_value(kind, field):
    if kind == "text":
        return field.encode("utf-8").hex().upper()
    if field == "":
        return "NULL"
    if kind == "int":
        return str(int(field))
    if kind == "float":
        return repr(float(field))
    if kind == "decimal":
        return str(decimal.Decimal(field))
    if kind == "datetime":
        if len(field) == 10:
            return datetime.date.fromisoformat(field).isoformat()
        return datetime.datetime.fromisoformat(field).isoformat(sep=" ")
    if kind == "bool":
        if field not in ("0", "1"):
            raise ValueError("no Yes/No value: %r" % field)
        return field
    if kind == "hex":
        return bytes.fromhex(field).hex().upper()
    raise ValueError("unknown kind " + kind)


def main():
    path, separator, kinds = sys.argv[1], sys.argv[2], sys.argv[3].split(",")
    with open(path, newline="", encoding="utf-8") as f:
        rows = csv.reader(f, delimiter=separator, strict=True)
        header = next(rows)
        sys.stdout.write("\t".join(name.encode("utf-8").hex().upper() for name in header) + "\n")
        for row in rows:
            if len(row) != len(kinds):
                raise ValueError("%d fields in record %r" % (len(row), row))
            sys.stdout.write("\t".join(read_value(k, v) for k, v in zip(kinds, row)) + "\n")


main()
