#!/usr/bin/env bash
# with-xvfb --stop in a run folder that two runs share: the servers of the run that is still
# going stay and keep serving it; those of a run that was killed are ended.
#
#   with-xvfb_stop_test.sh WITH_XVFB
set -euo pipefail

readonly wrapper=${1:?usage: with-xvfb_stop_test.sh WITH_XVFB}
readonly kTries=150 # tenths of a second, for every wait
rundir=$(mktemp -d "$PWD/xvfb-stop.XXXXXX")

fail() {
  echo "with-xvfb_stop_test: $*" >&2
  exit 1
}

# The servers the folder records now, one pid a line.
recorded() {
  cat "$rundir"/*.pid 2>/dev/null | awk '{ print $1 }'
}

# A process that has ended but not been waited for yet still answers kill -0.
alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [ "$state" != Z ]
}

# Starts a run whose command stays until killed; prints the wrapper's pid once both of its
# servers are recorded. The command's own pid goes to NAME.command in the folder.
start_run() {
  "$wrapper" "$rundir" -- sh -c 'echo $$ >"$0"; exec sleep 300' "$rundir/$1.command" \
    >/dev/null 2>&1 &
  local run=$! i
  for ((i = 0; i < kTries; ++i)); do
    [ -s "$rundir/$1.command" ] && break
    sleep 0.1
  done
  [ -s "$rundir/$1.command" ] || fail "the run $1 did not start its command"
  echo "$run"
}

cleanup() {
  set +e
  local pid
  for pid in $(cat "$rundir"/*.command 2>/dev/null) $(recorded); do
    kill "$pid" 2>/dev/null
  done
  rm -rf "$rundir"
}
trap cleanup EXIT

# A run beside the cleanup.
run=$(start_run standing)
standing=$(recorded)
[ "$(wc -w <<<"$standing")" = 2 ] || fail "a run records two servers, not: $standing"
"$wrapper" --stop "$rundir"
sleep 1 # the time a server takes to end on its signal
for pid in $standing; do
  alive "$pid" || fail "--stop ended server $pid of a run that still stands"
done
kill -0 "$run" 2>/dev/null || fail "the run that still stands ended"

# The same run killed: its servers are left behind, for --stop to end.
kill -KILL "$run"
"$wrapper" --stop "$rundir"
for pid in $standing; do
  for ((i = 0; i < kTries; ++i)); do
    alive "$pid" || break
    sleep 0.1
  done
  alive "$pid" && fail "--stop left server $pid of a killed run"
done
[ -z "$(recorded)" ] || fail "--stop kept the records of a killed run"
echo "with-xvfb --stop keeps a standing run's servers and ends a killed run's"
