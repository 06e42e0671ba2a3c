#!/usr/bin/env bash
# Runs every example command of the README and of the manual page against
# the demo database and checks that it does what its text says. An example
# without a check below fails the test, so new examples get one. The demo's
# own configuration file (examples/shop.ini) runs too.
#   examples_test.sh TABLORN DEMO SOURCE_DIR
# DEMO is mkmdb, which writes the demo database from examples/shop.txt, or a
# demo database (*.mdb) to use as it is, such as the one a package installs.
set -euo pipefail
tablorn=$1
demo=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Example commands of a README: lines of fenced blocks that start with
# "tablorn ", backslash continuations joined, blanks collapsed.
readme_commands() {
  awk '/^```/ { fenced = !fenced; next }
       fenced && /^tablorn / && !/\[options/ { cmd = $0; while (cmd ~ /\\$/ && (getline line) > 0) { sub(/\\$/, "", cmd); cmd = cmd " " line } print cmd }' "$1" |
    tr -s ' '
}
# The same for the manual page's EXAMPLES section, with roff escapes undone.
manual_commands() {
  awk '/^\.SH / { inside = ($2 == "EXAMPLES") } inside && /^tablorn / {
         cmd = $0; while (cmd ~ /\\e$/ && (getline line) > 0) { sub(/\\e$/, "", cmd); cmd = cmd " " line } print cmd }' "$1" |
    sed -e 's/\\-/-/g' -e 's/\\e/\\/g' | tr -s ' '
}
# The configuration file of a README (the block that starts with "; shop.ini")
# and of the manual page.
readme_ini() { awk '/^```/ { if (ini) exit; fenced = !fenced; next } fenced && /^; shop.ini/ { ini = 1 } ini' "$1"; }
manual_ini() { awk '/^\.SH / { inside = ($2 == "CONFIGURATION") } inside && /^; shop.ini/ { ini = 1 } ini && /^\.RE/ { exit } ini' "$1"; }

crlf_lines() { printf '%s\r\n' "$@"; }

# Checks, by the exact example text. Each runs in a fresh copy of the demo
# directory; $out and $err hold the command's standard output and error.
check() {
  local cmd=$1
  case "$cmd" in
    'tablorn --sql="SELECT * FROM Kunden" shop.mdb')
      # tab-separated with a header line, to standard output
      head -n 1 "$out" | grep -q $'^Kundennr\tName\tVorname\tStrasse\tPlz\tOrt\tLand\tEmail\tStammkunde\tKundeSeit\tRabatt\tBemerkung\t\r$' ||
        fail "$cmd: header line $(head -n 1 "$out" | od -c | head -n 2)"
      [ "$(grep -c $'\t\r$' "$out")" -eq 7 ] || fail "$cmd: expected a header and 6 rows"
      ;;
    'tablorn --type=TAB --fields=KundenNr,Name,Ort --sql="SELECT * FROM Kunden" shop.mdb')
      head -n 1 "$out" | cmp -s - <(crlf_lines $'1\tMüller\tMünchen\t') || fail "$cmd: first line $(head -n 1 "$out")"
      [ "$(grep -c $'\t\r$' "$out")" -eq 6 ] || fail "$cmd: expected 6 rows without header"
      ;;
    'tablorn --type=TAB --fields=1,2,4-6 --sql="SELECT * FROM Kunden" shop.mdb')
      head -n 1 "$out" | cmp -s - <(crlf_lines $'1\tMüller\tHauptstraße 12\t80331\tMünchen\t') || fail "$cmd: first line $(head -n 1 "$out")"
      ;;
    'tablorn --type=INSERT --table=kunden --mod=500 --null=Bemerkung --booleans=* --sql="SELECT * FROM Kunden" --output=kunden.sql shop.mdb')
      [ ! -s "$out" ] || fail "$cmd: wrote to standard output"
      grep -q '^INSERT into kunden (Kundennr,Name,' kunden.sql || fail "$cmd: no INSERT into kunden"
      [ "$(grep -c '^INSERT' kunden.sql)" -eq 1 ] || fail "$cmd: expected one statement for 6 rows"
      grep -q "^ (6,.*,0,.*,NULL)" kunden.sql || fail "$cmd: empty Bemerkung not NULL or Yes/No not 0/1"
      grep -q "^ (1,.*,1,.*,\"Bevorzugt Lieferung vormittags.\")" kunden.sql || fail "$cmd: row 1 $(grep '^ (1,' kunden.sql)"
      ;;
    'tablorn --type="INSERT IGNORE" --table=kunden --sql="SELECT * FROM Kunden" shop.mdb')
      grep -q '^INSERT ignore into kunden (' "$out" || fail "$cmd: no INSERT ignore"
      ;;
    'tablorn --type="INSERT DUPLICATE" --keys=KundenNr --table=kunden --sql="SELECT * FROM Kunden" shop.mdb')
      grep -q '^ ON DUPLICATE KEY UPDATE Name=values(Name),' "$out" || fail "$cmd: update clause $(grep DUPLICATE "$out")"
      ! grep -qi 'KundenNr=values' "$out" || fail "$cmd: the key column is in the update list"
      ;;
    'tablorn --type=CSV --sql="SELECT * FROM Kunden" --output=kunden.csv shop.mdb')
      [ ! -s "$out" ] || fail "$cmd: wrote to standard output"
      head -n 1 kunden.csv | cmp -s - <(crlf_lines 'KundenNr,Name,Vorname,Strasse,PLZ,Ort,Land,EMail,Stammkunde,Kunde seit,Rabatt,Bemerkung') ||
        fail "$cmd: header $(head -n 1 kunden.csv)"
      python3 -c '
import csv, sys
rows = list(csv.reader(open("kunden.csv", newline="", encoding="utf-8"), strict=True))
assert len(rows) == 7 and all(len(r) == 12 for r in rows), rows
assert rows[1][:3] == ["1", "Müller", "Jürgen"] and rows[1][8:11] == ["1", "2015-03-01", "0.05"], rows[1]
assert rows[2][7] == "" and rows[2][9] == "2021-11-15 10:30:00", rows[2]
assert rows[2][11] == "Sagt: \"Bitte keine Werbung\".", rows[2]
assert rows[4][3] == "8, rue de l\u0027Église" and rows[4][11] == "Zwei Zeilen:\nerste Zeile\nzweite Zeile", rows[4]
assert rows[5][11] == "Tab\tgetrennt und Backslash \\ im Text", rows[5]
' || fail "$cmd: python's csv module read $(cat kunden.csv)"
      ;;
    'tablorn --type=CSV --separator=";" --csvdates=locale --fields=KundenNr,Name,"Kunde seit" --sql="SELECT * FROM Kunden" --output=kunden.csv shop.mdb')
      cmp -s kunden.csv <(crlf_lines 'KundenNr;Name;Kunde seit' '1;Müller;3/1/15' "2;O'Brien;11/15/21 10:30:00" \
        '3;Øster;6/30/18' '4;Dubois;' '5;Weiß;1/4/10 8:15:00' '6;Nguyễn;9/9/23') || fail "$cmd: output $(cat kunden.csv)"
      ;;
    'tablorn --type=CSV --separator=";" --sql="SELECT * FROM Kunden" --output=kunden.csv shop.mdb')
      head -n 2 kunden.csv | cmp -s - <(crlf_lines 'KundenNr;Name;Vorname;Strasse;PLZ;Ort;Land;EMail;Stammkunde;Kunde seit;Rabatt;Bemerkung' \
        '1;Müller;Jürgen;Hauptstraße 12;80331;München;Deutschland;j.mueller@example.de;1;2015-03-01;0.05;Bevorzugt Lieferung vormittags.') ||
        fail "$cmd: first lines $(head -n 2 kunden.csv)"
      grep -q '^4;Dubois;Françoise;8, rue de l.Église;' kunden.csv || fail "$cmd: a comma is quoted $(grep Dubois kunden.csv)"
      ;;
    'tablorn --type=APPEND --sql="DELETE FROM kunden;" shop.mdb')
      cmp -s "$out" <(crlf_lines '#' 'DELETE FROM kunden;' '') || fail "$cmd: output $(od -c "$out" | head -n 3)"
      ;;
    'tablorn --config=shop.ini')
      grep -q '^INSERT into kunden (' shop.sql || fail "$cmd: no customers in shop.sql"
      grep -q '^ ON DUPLICATE KEY UPDATE Bezeichnung=values(Bezeichnung),Preis=values(Preis);' shop.sql ||
        fail "$cmd: articles $(grep -A1 artikel shop.sql | head -n 3)"
      ;;
    'tablorn --sql="SELECT k.Name, a.Bezeichnung, b.Menge FROM (Bestellungen AS b INNER JOIN Kunden AS k ON b.KundenNr = k.KundenNr) INNER JOIN Artikel AS a ON b.ArtikelNr = a.ArtikelNr ORDER BY b.BestellNr" shop.mdb')
      cmp -s <(sed -n '1,3p' "$out") <(crlf_lines $'Name\tBezeichnung\tMenge\t' $'Müller\tKaffeemühle "Classic"\t1\t' $'Müller\tBrotmesser – 20 cm\t2\t') ||
        fail "$cmd: first lines $(head -n 3 "$out")"
      [ "$(grep -c $'\t\r$' "$out")" -eq 8 ] || fail "$cmd: expected a header and 7 orders"
      ;;
    "tablorn --ts=2024-03-01 --sql='SELECT BestellNr, [Bestellt am] FROM Bestellungen WHERE [Bestellt am]>\"%timestamp\"' shop.mdb")
      cmp -s "$out" <(crlf_lines $'Bestellnr\tBestelltAm\t' $'50006\t3/11/24 11:11:11\t' $'50007\t3/12/24 8:00:00\t' '') ||
        fail "$cmd: output $(cat "$out")"
      ;;
    'tablorn --sql="SELECT Land, Count(*) AS Kunden FROM Kunden GROUP BY Land ORDER BY Land" shop.mdb')
      cmp -s "$out" <(crlf_lines $'Land\tKunden\t' $'Deutschland\t2\t' $'Frankreich\t1\t' $'Irland\t1\t' $'Norwegen\t1\t' \
        $'Schweiz\t1\t' '') || fail "$cmd: output $(cat "$out")"
      ;;
    "tablorn --sql=\"SELECT KundenNr, Name FROM Kunden WHERE Name LIKE 'm*' OR [Kunde seit] < #1/1/2016#\" shop.mdb")
      cmp -s "$out" <(crlf_lines $'Kundennr\tName\t' $'1\tMüller\t' $'5\tWeiß\t' '') || fail "$cmd: output $(cat "$out")"
      ;;
    'tablorn --sql="SELECT * FROM [Umsatz je Kunde]" shop.mdb')
      cmp -s "$out" <(crlf_lines $'Kundennr\tUmsatz\t' $'1\t89.88\t' $'2\t15.5\t' $'3\t340\t' $'4\t24.95\t' $'5\t75\t' \
        $'6\t\t' '') || fail "$cmd: output $(cat "$out")"
      ;;
    'tablorn --type=DUMP --output=shop-dump.sql shop.mdb')
      [ ! -s "$out" ] || fail "$cmd: wrote to standard output"
      head -n 2 shop-dump.sql | grep -q '^SET NAMES utf8mb4;' || fail "$cmd: no header $(head -n 2 shop-dump.sql)"
      grep -q '^CREATE TABLE `Kunden` (' shop-dump.sql || fail "$cmd: no CREATE TABLE of Kunden"
      grep -q '^  `KundenNr` INT AUTO_INCREMENT,' shop-dump.sql || fail "$cmd: KundenNr $(grep KundenNr shop-dump.sql | head -n 2)"
      [ "$(grep -c '^  PRIMARY KEY' shop-dump.sql)" -eq 3 ] || fail "$cmd: expected three primary keys"
      grep -q '^ALTER TABLE `Bestellungen` ADD CONSTRAINT `KundenBestellungen` FOREIGN KEY (`KundenNr`) REFERENCES `Kunden` (`KundenNr`) ON UPDATE CASCADE;' shop-dump.sql ||
        fail "$cmd: foreign key $(grep '^ALTER' shop-dump.sql)"
      grep -q "^(2,'O''Brien','Siobhán'," shop-dump.sql || fail "$cmd: row 2 $(grep '^(2,' shop-dump.sql)"
      grep -q '^CREATE OR REPLACE VIEW `Umsatz je Kunde` (`KundenNr`,`Umsatz`) AS SELECT ' shop-dump.sql ||
        fail "$cmd: no view of the saved query $(grep 'query' shop-dump.sql)"
      ;;
    'tablorn --type=MYSQL --sql="SELECT Name, Ort FROM Kunden WHERE Land = '"'deutschland'"'" shop.mdb')
      grep -q "^SELECT \`Kunden\`.\`Name\` AS \`Name\`, \`Kunden\`.\`Ort\` AS \`Ort\` FROM (SELECT .* WHERE (\`Kunden\`.\`Land\` = 'deutschland');"$'\r$' "$out" ||
        fail "$cmd: output $(cat "$out")"
      ;;
    'tablorn --type="CREATE INSERT" --table=kunden --keys=KundenNr --sql="SELECT * FROM Kunden" shop.mdb')
      head -n 1 "$out" | grep -q $'^CREATE TABLE IF NOT EXISTS kunden (\r$' || fail "$cmd: first line $(head -n 1 "$out")"
      grep -q '^  PRIMARY KEY (Kundennr)' "$out" || fail "$cmd: no primary key $(grep KEY "$out")"
      grep -q '^INSERT into kunden (Kundennr,Name,' "$out" || fail "$cmd: no INSERT after the CREATE TABLE"
      ;;
    'tablorn --type=TABLES shop.mdb')
      cmp -s "$out" <(crlf_lines $'table\tKunden\t6' $'table\tArtikel\t6' $'table\tBestellungen\t7' \
        $'query\tUmsatz je Kunde\tselect' '') || fail "$cmd: output $(cat "$out")"
      ;;
    *)
      fail "example without a check: $cmd"
      ;;
  esac
}

mkdir "$work/demo"
case "$demo" in
  *.mdb) cp "$demo" "$work/demo/shop.mdb" ;;
  *) "$demo" "$source/examples/shop.txt" "$work/demo/shop.mdb" >/dev/null ;;
esac
readme_ini "$source/README.md" >"$work/demo/shop.ini"
grep -q '^\[Articles\]' "$work/demo/shop.ini" || fail "README: no configuration file example"
manual_ini "$source/doc/tablorn.1" | cmp -s - "$work/demo/shop.ini" || fail "the manual's configuration file differs from the README's"

mkdir "$work/bin"
ln -s "$tablorn" "$work/bin/tablorn"
count=0
while IFS= read -r cmd; do
  count=$((count + 1))
  run=$work/run$count
  cp -r "$work/demo" "$run"
  out=$run/stdout
  err=$run/stderr
  (cd "$run" && PATH="$work/bin:$PATH" LC_ALL=C.UTF-8 bash -c "$cmd" >"$out" 2>"$err") ||
    { fail "$cmd: exit code $? $(cat "$err")"; continue; }
  cd "$run"
  check "$cmd"
  cd "$work"
done < <(readme_commands "$source/README.md"; manual_commands "$source/doc/tablorn.1")

[ "$count" -ge 8 ] || fail "found only $count example commands"

# The demo's configuration file runs without a warning and exports what its
# statements select: Access's True is -1, so "Aktiv = True" finds the five
# active articles and leaves out 1002.
run=$work/demo-config
cp -r "$work/demo" "$run"
cp "$source/examples/shop.ini" "$run/"
mkdir "$run/out"
if (cd "$run" && LC_ALL=C.UTF-8 "$tablorn" --config=shop.ini >"$run/stdout" 2>"$run/stderr"); then
  ! grep -q '^Warning' "$run/stderr" || fail "examples/shop.ini: $(grep '^Warning' "$run/stderr")"
  articles=$(sed -n '/^INSERT into artikel /,/;\r$/p' "$run/out/shop.sql")
  [ "$(grep -c '^ (' <<<"$articles")" -eq 5 ] || fail "examples/shop.ini: articles $articles"
  ! grep -q '^ (1002,' <<<"$articles" || fail "examples/shop.ini: the inactive article 1002 is exported"
else
  fail "examples/shop.ini: exit code $? $(cat "$run/stderr")"
fi
[ "$failures" -eq 0 ] || exit 1
echo "$count example commands do what their text says"
