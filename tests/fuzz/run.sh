#!/usr/bin/env bash
# Runs every fuzz target built in the given build folder for the given number of seconds each,
# seeded with the shipped scenes. Fails when a target finds a crash, a leak or undefined behaviour.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
status=0
for target in "$build"/*Fuzzer; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus="$build/corpus-$name"
    mkdir -p "$corpus"
    cp data/Scenes/*.xml "$corpus"/ 2>/dev/null || true
    echo "== $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -timeout=30 \
        -artifact_prefix="$build/$name-" -print_final_stats=1 "$corpus"; then
        echo "$name found a problem; see $build/$name-*"
        status=1
    fi
done
exit $status
