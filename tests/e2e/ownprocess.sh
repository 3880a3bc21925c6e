#!/usr/bin/env bash
# The helpers signal only the processes they started: a pid the system has since given to
# another process is left alone.
source "$GAME_E2E_LIB"
e2e_tmpdir

sleep 300 &
other=$!
started=$(e2e_started "$other")
# The sleeper ends with the script however it ends, and only while it is still the process
# started here (without a start time it has already gone).
trap 'e2e_killours "$other" "$started"; e2e_cleanup' EXIT
[ -n "$started" ] || e2e_fail "no start time for a running process"
[ "$(e2e_started "$$")" != "$started" ] || e2e_fail "two processes read as one"

# As if the pid had been ours before, for a process started at another time.
e2e_killours "$other" "$((started - 1))"
sleep 0.3
kill -0 "$other" 2>/dev/null || e2e_fail "a process that only took over an old pid was killed"

e2e_killours "$other" "$started"
for ((i = 0; i < 50; i++)); do
  kill -0 "$other" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$other" 2>/dev/null && e2e_fail "our own process was not ended"
wait "$other" 2>/dev/null || true
[ -z "$(e2e_started "$other")" ] || e2e_fail "a start time for a process that has gone"
echo "ownprocess e2e passed"
