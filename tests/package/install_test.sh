#!/usr/bin/env bash
# Builds the Debian package from a finished build tree, installs it into a
# scratch root with dpkg (maintainer scripts included), runs the installed
# program's help, one export from the installed path and the README's
# examples on the demo database the package installs, and purges it again.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack could not build the package"
deb=$(ls "$work"/out/tablorn_*.deb)

# The package's declared dependencies and contents.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libodbc2 odbcinst odbc-mdbtools libsqlite3-0 libc6 libstdc++6; do
  grep -q "\b$dep\b" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/tablorn ./usr/share/man/man1/tablorn.1 ./usr/share/doc/tablorn/README.md \
            ./usr/share/doc/tablorn/examples/shop.ini ./usr/share/doc/tablorn/examples/shop.mdb; do
  grep -q " $path\$" <<<"$contents" || fail "package lacks $path"
done

# A scratch root with an empty dpkg database; the maintainer scripts run
# outside a chroot with DPKG_ROOT pointing at it.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/etc"
touch "$root/var/lib/dpkg/status"
force=(--force-depends --force-script-chrootless)
[ "$(id -u)" -eq 0 ] || force+=(--force-not-root)
dpkg --root="$root" "${force[@]}" -i "$deb" >/dev/null || fail "dpkg could not install the package"

names=('Microsoft Access Driver (*.mdb, *.accdb)' 'MDBTools Access Driver')
for name in "${names[@]}"; do
  grep -qxF "[$name]" "$root/etc/odbcinst.ini" || fail "post-install did not register the Access driver as $name"
done
# What an earlier version left: one registration, of the default name, and
# its marker. Installing again registers the second name and takes the
# earlier registration over, so that a purge removes both.
ODBCSYSINI=$root/etc odbcinst -u -d -n "${names[1]}" >/dev/null
rm "$root/var/lib/tablorn/registered-drivers"
: >"$root/var/lib/tablorn/registered-driver"
# A second configure keeps one registration of each name.
dpkg --root="$root" "${force[@]}" -i "$deb" >/dev/null || fail "dpkg could not reinstall the package"
for name in "${names[@]}"; do
  [ "$(grep -cxF "[$name]" "$root/etc/odbcinst.ini")" -eq 1 ] || fail "driver registered twice as $name"
done
[ ! -e "$root/var/lib/tablorn/registered-driver" ] || fail "the earlier marker is left"

program=$root/usr/bin/tablorn
"$program" --help >"$work/help.txt" 2>/dev/null && status=0 || status=$?
[ "$status" -eq 1 ] || fail "help exited with $status"
grep -q "Usage: tablorn" "$work/help.txt" || fail "help text: $(head -n 3 "$work/help.txt")"
MANWIDTH=80 man -l "$root/usr/share/man/man1/tablorn.1" 2>/dev/null | grep -q "TABLORN(1)" || fail "manual page does not render"

# One export through the installed program's built-in engine and one through
# the driver it registered under the second name, on a copy of the installed
# demo database, as the README says.
cp "$root/usr/share/doc/tablorn/examples/shop.mdb" "$work/shop.mdb"
for driver in "${names[@]}"; do
  ODBCSYSINI=$root/etc LC_ALL=C "$program" --driver="$driver" --type=TAB --sql="SELECT ArtikelNr FROM Artikel" \
    --output="$work/out.txt" "$work/shop.mdb" 2>"$work/err.txt" || fail "export ($driver) failed: $(cat "$work/err.txt")"
  printf '1001\t\r\n1002\t\r\n1003\t\r\n1004\t\r\n1005\t\r\n1006\t\r\n' | cmp -s - "$work/out.txt" ||
    fail "export output ($driver): $(od -c "$work/out.txt" | head -n 5)"
done

# Every example of the README and the manual page, by the installed program
# on the installed demo database.
"$source/tests/docs/examples_test.sh" "$program" "$root/usr/share/doc/tablorn/examples/shop.mdb" "$source" \
  >"$work/examples.txt" 2>&1 || fail "the examples on the installed demo database: $(cat "$work/examples.txt")"

dpkg --root="$root" "${force[@]}" --purge tablorn >/dev/null || fail "purge failed"
[ ! -e "$program" ] || fail "program left after purge"
for name in "${names[@]}"; do
  ! grep -qxF "[$name]" "$root/etc/odbcinst.ini" 2>/dev/null || fail "purge left the driver registration $name"
done
echo "package installs, runs and purges: $deb"
