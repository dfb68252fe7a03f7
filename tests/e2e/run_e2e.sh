#!/usr/bin/env bash
# End-to-end run of the game against the development server.
#
#   run_e2e.sh QVGAME QVDEVSERVER WORK [--fault PATH=MODE]... [--control TARGET]... [--no-server]
#              [--kill-server] SCRIPT [[options]... SCRIPT]... [--expect-file NAME]...
#
# Each SCRIPT is one launch of `qvgame --headless --fast` on the same data folder (WORK/data,
# emptied first). Before each launch the server is started afresh on a free loopback port with
# the same state file (WORK/state.json, removed first), so later launches also check that what
# the server keeps outlives a restart. The options before a script apply to that launch only: --fault
# makes the server answer PATH with MODE (error, nobody, garbage, maintenance); --control posts
# TARGET (such as "/_control/event?kind=3&grade=2") to the server before the launch; --no-server
# points the game at a loopback port where nothing listens; --kill-server ends the launch's server
# with SIGKILL, as a crash would, so that the next launch finds only what it had saved.
# --expect-file fails the run unless WORK/data/NAME exists after the last launch. A server that
# could not save its state, or found it unreadable, fails the run.
#
# Every launch runs with the stand-in art and --strict-art: a picture drawn as a default box
# (one the art table does not name) fails it. With QV_E2E_SHOTS=DIR each launch also writes a
# picture of every screen it reaches into DIR (see scripts/shots). With QV_E2E_ROUGH=SEED every
# launch runs in the host's rough mode with that seed (held replies, trips to the background);
# launch N of a run takes SEED+N-1, so each launch has its own moments.
#
# Exits with the code of the first launch that fails (1 for a failed script), 0 when all pass,
# 2 on a usage or server start-up error.
set -uo pipefail

if [ $# -lt 4 ]; then
  sed -n '2,23p' "$0" >&2
  exit 2
fi
qvgame=$1
devserver=$2
work=$3
shift 3

rm -rf "$work"
mkdir -p "$work/data"
state=$work/state.json
server_pid=

stop_server() {
  if [ -n "$server_pid" ]; then
    kill -s "${1:-TERM}" "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=
  fi
}
trap stop_server EXIT

# Starts the server and sets $port once it listens.
start_server() {
  : >"$work/server.out"
  "$devserver" --port 0 --state "$state" >"$work/server.out" 2>>"$work/server.log" &
  server_pid=$!
  for _ in $(seq 100); do
    port=$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$work/server.out")
    [ -n "$port" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "run_e2e: the development server did not start" >&2
  cat "$work/server.log" >&2
  return 1
}

# POST to a control path of the running server; true on a 200 answer.
control() {
  local target=$1 status
  exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf 'POST %s HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n' "$target" >&3
  read -r _ status _ <&3
  exec 3<&- 3>&-
  [ "$status" = 200 ]
}

# A loopback port that was free a moment ago; nothing listens there.
free_port() {
  "$devserver" --port 0 >"$work/probe.out" 2>/dev/null &
  local pid=$! p=
  for _ in $(seq 100); do
    p=$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$work/probe.out")
    [ -n "$p" ] && break
    sleep 0.1
  done
  # Killed outright: a server asked to stop this soon after it starts may never stop, and this
  # one keeps no state.
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "$p"
}

faults=()
controls=()
no_server=0
kill_server=0
expect_files=()
launch=0
while [ $# -gt 0 ]; do
  case $1 in
    --fault) faults+=("$2"); shift 2; continue ;;
    --control) controls+=("$2"); shift 2; continue ;;
    --no-server) no_server=1; shift; continue ;;
    --kill-server) kill_server=1; shift; continue ;;
    --expect-file) expect_files+=("$2"); shift 2; continue ;;
  esac
  script=$1
  shift
  launch=$((launch + 1))
  if [ "$no_server" = 1 ]; then
    url=http://127.0.0.1:$(free_port)
  else
    start_server || exit 2
    url=http://127.0.0.1:$port
    for f in "${faults[@]}"; do
      if ! control "/_control/fault?path=${f%%=*}&mode=${f#*=}"; then
        echo "run_e2e: the server refused the fault $f" >&2
        exit 2
      fi
    done
    for c in "${controls[@]}"; do
      if ! control "$c"; then
        echo "run_e2e: the server refused $c" >&2
        exit 2
      fi
    done
  fi
  echo "run_e2e: launch $launch: $(basename "$script") against $url"
  # A hung launch ends here rather than at the test's own time limit, which may leave the
  # server running.
  rough=()
  [ -n "${QV_E2E_ROUGH:-}" ] && rough=(--rough $((QV_E2E_ROUGH + launch - 1)))
  started=$EPOCHREALTIME
  timeout --kill-after=5 "${QV_E2E_TIMEOUT:-240}" \
    "$qvgame" --headless --fast --strict-art "${rough[@]}" --server "$url" --data "$work/data" ${QV_E2E_SHOTS:+--shots "$QV_E2E_SHOTS"} \
    --script "$script"
  rc=$?
  elapsed_us=$(( ${EPOCHREALTIME/./} - ${started/./} ))
  if [ "$kill_server" = 1 ]; then stop_server KILL; else stop_server; fi
  printf 'run_e2e: launch %d took %d.%03d s\n' "$launch" $((elapsed_us / 1000000)) $((elapsed_us / 1000 % 1000))
  if [ "$rc" != 0 ]; then
    echo "run_e2e: launch $launch ($(basename "$script")) exited $rc; server log:"
    tail -n 30 "$work/server.log"
    exit "$rc"
  fi
  faults=()
  controls=()
  no_server=0
  kill_server=0
done

if [ "$launch" = 0 ]; then
  echo "run_e2e: no script given" >&2
  exit 2
fi
if grep -E "state not saved|starting afresh" "$work/server.log"; then
  echo "run_e2e: the development server lost its state"
  exit 1
fi
for f in "${expect_files[@]}"; do
  if [ ! -e "$work/data/$f" ]; then
    echo "run_e2e: $f is missing from the data folder"
    exit 1
  fi
done
exit 0
