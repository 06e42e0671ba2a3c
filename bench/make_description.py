#!/usr/bin/env python3
"""Writes the mkmdb description of the benchmark table to standard output.

make_description.py ROWS

Ten columns: Long, Text(50) with varied and non-ASCII content, Double,
Currency, Date/Time, Yes/No, Integer, Memo (in 10 % of the rows), Single,
Long; about 5 % NULLs in every column that can hold one. The content follows
from a fixed seed, so the same ROWS always give the same file.

A second table, Small, has 10,000 rows (Id 0 to 9999, a text and a number)
for the joins of the engine's benchmarks: Bench.Id Mod 10000 finds one.
"""
import random
import sys

WORDS = [
    "Müller", "Straße", "Ærøskøbing", "Łódź", "São Paulo", "Zürich", "Café", "naïve", "Ålesund", "Crème brûlée",
    "Москва", "Αθήνα", "東京", "北京市", "서울", "Kraków", "Dvořák", "Smith", "O'Brien", "\"quoted\"",
    "back\\slash", "tab\there", "Schmidt", "Jørgensen", "Peña", "Ñandú", "İstanbul", "Reykjavík", "Čapek", "€uro",
]
MEMO_WORDS = WORDS + ["lorem", "ipsum", "dolor", "sit", "amet", "line\nbreak", "consectetur", "adipiscing"]


def escape(text):
    return (text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r"))


def main():
    rows = int(sys.argv[1])
    rnd = random.Random(20261215)
    out = sys.stdout
    out.write("#table Bench\n")
    out.write("Id:Long\tName:Text(50)\tAmount:Double\tPrice:Currency\tStamp:DateTime\tActive:YesNo\t"
              "Qty:Integer\tNote:Memo\tRatio:Single\tRef:Long\n")
    lines = []
    for n in range(1, rows + 1):
        def null():
            return rnd.random() < 0.05
        words = []
        while True:
            w = rnd.choice(WORDS)
            if len(" ".join(words + [w])) > 50:
                break
            words.append(w)
            if rnd.random() < 0.35:
                break
        name = "\\N" if null() else escape(" ".join(words) or "x")
        amount = "\\N" if null() else repr(round(rnd.uniform(-1e6, 1e6), rnd.randint(0, 6)))
        price = "\\N" if null() else "%.4f" % (rnd.randint(-10**9, 10**9) / 10000)
        stamp = "\\N" if null() else "%04d-%02d-%02d %02d:%02d:%02d" % (
            rnd.randint(1950, 2030), rnd.randint(1, 12), rnd.randint(1, 28),
            rnd.randint(0, 23), rnd.randint(0, 59), rnd.randint(0, 59))
        active = rnd.choice(("yes", "no"))
        qty = "\\N" if null() else str(rnd.randint(-32768, 32767))
        if rnd.random() < 0.10:
            memo = " ".join(rnd.choice(MEMO_WORDS) for _ in range(rnd.randint(20, 400)))
            note = escape(memo)
        else:
            note = "\\N"
        ratio = "\\N" if null() else "%.3f" % rnd.uniform(-1000, 1000)
        ref = "\\N" if null() else str(rnd.randint(-2**31, 2**31 - 1))
        lines.append("\t".join((str(n), name, amount, price, stamp, active, qty, note, ratio, ref)))
        if len(lines) == 10000:
            out.write("\n".join(lines) + "\n")
            lines = []
    if lines:
        out.write("\n".join(lines) + "\n")
    out.write("#table Small\nId:Long\tLabel:Text(30)\tWeight:Double\n")
    for n in range(10000):
        out.write("%d\t%s\t%s\n" % (n, escape(rnd.choice(WORDS)), repr(round(rnd.uniform(0, 100), 2))))


main()
