#!/usr/bin/env bash
# scripts/apt-get-waiting against a stand-in apt-get: it waits while the
# package manager's lock is held, passes every other failure on at once,
# and gives up after its limit.
set -uo pipefail

wrapper=$1
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: sudo would not find the stand-in apt-get"
  exit 77
fi
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The stand-in fails with $MODE's message while its counter is below
# $LOCKED, then succeeds and prints its arguments.
cat >"$dir/apt-get" <<'STANDIN'
#!/usr/bin/env bash
count=$(cat "$STATE" 2>/dev/null || echo 0)
echo $((count + 1)) >"$STATE"
if [ "$count" -lt "$LOCKED" ]; then
  case $MODE in
    lists) echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2 ;;
    frontend) echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2 ;;
    other) echo "E: Unable to locate package nosuchpackage" >&2 ;;
  esac
  exit 100
fi
echo "ran: $*"
STANDIN
chmod +x "$dir/apt-get"

run() {  # MODE LOCKED LIMIT: prints the wrapper's output and its status
  rm -f "$dir/state"
  PATH="$dir:$PATH" STATE="$dir/state" MODE=$1 LOCKED=$2 TABLORN_APT_WAIT=$3 TABLORN_APT_PAUSE=0 \
    "$wrapper" install -y x >"$dir/out" 2>"$dir/err"
  echo $? >"$dir/status"
}

run lists 3 1800
[ "$(cat "$dir/status")" = 0 ] || fail "lists lock: status $(cat "$dir/status")"
grep -q "ran: -o DPkg::Lock::Timeout=0 install -y x" "$dir/out" || fail "lists lock: not run: $(cat "$dir/out")"
[ "$(grep -c 'waiting' "$dir/err")" = 3 ] || fail "lists lock: $(cat "$dir/err")"

run frontend 1 1800
[ "$(cat "$dir/status")" = 0 ] || fail "frontend lock: status $(cat "$dir/status")"

run other 5 1800
[ "$(cat "$dir/status")" = 100 ] || fail "other failure: status $(cat "$dir/status")"
[ "$(cat "$dir/state")" = 1 ] || fail "other failure: tried $(cat "$dir/state") times"
grep -q "Unable to locate package" "$dir/err" || fail "other failure: message lost: $(cat "$dir/err")"

run lists 100 0
[ "$(cat "$dir/status")" = 100 ] || fail "limit: status $(cat "$dir/status")"
grep -q "Could not get lock" "$dir/err" || fail "limit: message lost: $(cat "$dir/err")"

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
