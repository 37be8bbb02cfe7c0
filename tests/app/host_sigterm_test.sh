#!/bin/sh
# host_sigterm_test.sh RUN_HOST_SH: the desktop host stopped by SIGTERM while
# the game runs (on the logo, on the title) takes the game down on the game's
# own thread: no crash report, the JVM's usual status 143, the profile whole.
set -u
host=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail=0
for delay in 1 2 4 5; do
    rm -rf "$dir/data"
    "$host" --data-dir "$dir/data" >"$dir/out" 2>&1 &
    pid=$!
    # the launch saves the profile before the loop starts
    i=0
    while [ ! -s "$dir/data/chesssave.dat" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
    sleep "$delay"
    kill -TERM "$pid"
    wait "$pid"
    rc=$?
    size=$(wc -c <"$dir/data/chesssave.dat" 2>/dev/null || echo 0)
    if [ "$rc" -ne 143 ] || grep -q "fatal error" "$dir/out" || ! grep -q "the game has ended" "$dir/out" ||
       [ "$size" -ne 283 ]; then
        echo "after ${delay} s: status $rc, profile $size bytes"
        cat "$dir/out"
        fail=1
    fi
done
exit $fail
