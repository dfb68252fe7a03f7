#!/usr/bin/env bash
# Wall time from launch to the hub against the development server in fast mode (frames stepped
# without sleeping, the network in lockstep): a first launch through sign-up and the package
# download, then a second launch on the same data. Each time is one whole run of qvgame, its
# start-up and the scripts' game time included; the server's start is not.
#   bench/launch_to_hub.sh [BUILD_DIR] [RUNS]     (defaults: build/release, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-5}
qvgame=$build/platform/desktop/qvgame
devserver=$build/tools/devserver/qvdevserver
for p in "$qvgame" "$devserver"; do
  [ -x "$p" ] || { echo "launch_to_hub: $p is missing; build it first" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A total_ms=([1]=0 [2]=0)
for ((r = 1; r <= runs; r++)); do
  out=$(bash tests/e2e/run_e2e.sh "$qvgame" "$devserver" "$work/run" tests/e2e/first_launch.script \
          tests/e2e/second_launch.script 2>/dev/null) || { echo "launch_to_hub: a launch failed" >&2; exit 1; }
  while read -r n s ms; do
    total_ms[$n]=$(( total_ms[$n] + 10#$s * 1000 + 10#$ms ))
  done < <(sed -n 's/^run_e2e: launch \([0-9]*\) took \([0-9]*\)\.\([0-9]*\) s$/\1 \2 \3/p' <<<"$out")
done
printf 'first launch to the hub (sign-up, package): %d ms\n' $(( total_ms[1] / runs ))
printf 'second launch to the hub:                   %d ms\n' $(( total_ms[2] / runs ))
