#!/bin/sh
# ring_grant_test.sh RUN_HOST_SH SCRIPT: a new player plays through the real
# desktop host (ring_grant.script) and must afford a record note from the
# host's grants, paid once per match; the host's settings file sets the
# amount, and a value it cannot use is left for the player to fix.
set -u
host=$1
script=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
# int32 little-endian at byte 3 is the ring balance, byte 8 the notes bought.
rings() { od -A n -t d4 -j 3 -N 4 "$1/chesssave.dat" | tr -d ' '; }
notes() { od -A n -t d1 -j 8 -N 1 "$1/chesssave.dat" | tr -d ' '; }

# settings file before the run ("-" none) | rings after | notes after | grants
while IFS='|' read -r settings want_rings want_notes want_grants; do
    data="$dir/data"
    rm -rf "$data"
    mkdir -m 700 "$data"
    [ "$settings" != "-" ] && printf '%s\n' "$settings" >"$data/desktop-host.txt"
    before=$(cat "$data/desktop-host.txt" 2>/dev/null)
    "$host" --headless --data-dir "$data" --script "$script" </dev/null >"$dir/out" 2>&1
    rc=$?
    got_rings=$(rings "$data")
    got_notes=$(notes "$data")
    got_grants=$(grep -c "rings given instead" "$dir/out")
    after=$(cat "$data/desktop-host.txt" 2>/dev/null)
    ok=1
    [ "$rc" -eq 0 ] && [ "$got_rings" = "$want_rings" ] && [ "$got_notes" = "$want_notes" ] &&
        [ "$got_grants" = "$want_grants" ] || ok=0
    if [ "$settings" = "-" ]; then
        grep -q '^rings-per-match=1000$' "$data/desktop-host.txt" || ok=0
    elif [ "$before" != "$after" ]; then
        ok=0
    fi
    if [ $ok -eq 0 ]; then
        echo "settings '$settings': status $rc, rings $got_rings (want $want_rings), notes $got_notes" \
             "(want $want_notes), grants $got_grants (want $want_grants)"
        echo "settings file after: $after"
        cat "$dir/out"
        fail=1
    fi
done <<'CASES'
-|0|1|2
rings-per-match=0|3000|0|0
rings-per-match=4000|6000|1|2
rings-per-match=lots|0|1|2
CASES
exit $fail
