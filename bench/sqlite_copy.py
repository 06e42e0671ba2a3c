#!/usr/bin/env python3
"""Writes SQL that makes a SQLite copy of tables of an Access file, to standard output.

sqlite_copy.py ACCESSDUMP FILE TABLE[:INDEXED,COLUMNS] ...

Reads every value through accessdump (its TAB dump: \\N for NULL, texts with
\\t, \\r, \\n and \\\\ escaped) and writes CREATE TABLE, the rows as INSERTs in
one transaction, and an index for each column named after the colon. Whole
numbers and Yes/No become INTEGER, Single, Double and Currency REAL, the rest
TEXT (dates as their canonical text). The benchmarks compare the engine with
SQLite on this copy; the sqlite3 shell reads the output.
"""
import subprocess
import sys

KINDS = {"Byte": "INTEGER", "Integer": "INTEGER", "Long Integer": "INTEGER", "Yes/No": "INTEGER",
         "Single": "REAL", "Double": "REAL", "Currency": "REAL"}


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append({"t": "\t", "r": "\r", "n": "\n", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def literal(value, kind):
    if value == "\\N":
        return "NULL"
    if kind != "TEXT":
        return value
    return "'" + unescape(value).replace("'", "''") + "'"


def copy(accessdump, path, spec, out):
    table, _, indexed = spec.partition(":")
    columns = []
    listing = subprocess.run([accessdump, path, "--columns", table], check=True, capture_output=True, text=True)
    for line in listing.stdout.splitlines():
        name, kind = line.split("\t")[:2]
        columns.append((name, KINDS.get(kind, "TEXT")))
    definitions = ", ".join('"%s" %s' % (n, k) for n, k in columns)
    out.write(f'CREATE TABLE "{table}" ({definitions});\n')
    dump = subprocess.Popen([accessdump, path, table], stdout=subprocess.PIPE, text=True, encoding="utf-8",
                            errors="surrogateescape")
    next(dump.stdout)  # the header line
    for line in dump.stdout:
        values = line.rstrip("\n").split("\t")
        out.write(f"INSERT INTO \"{table}\" VALUES ("
                  + ",".join(literal(v, k) for v, (_, k) in zip(values, columns)) + ");\n")
    if dump.wait() != 0:
        sys.exit(f"accessdump failed on {table}")
    for column in filter(None, indexed.split(",")):
        out.write(f"CREATE INDEX \"{table}_{column}\" ON \"{table}\" (\"{column}\");\n")


def main():
    accessdump, path, specs = sys.argv[1], sys.argv[2], sys.argv[3:]
    out = sys.stdout
    out.write("PRAGMA journal_mode=OFF;\nPRAGMA synchronous=OFF;\nBEGIN;\n")
    for spec in specs:
        copy(accessdump, path, spec, out)
    out.write("COMMIT;\n")


main()
