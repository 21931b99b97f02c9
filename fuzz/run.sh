#!/usr/bin/env bash
# Runs every fuzz target of build/fuzz at once on its committed corpus for SECONDS (default 20) each.
#   fuzz/run.sh [SECONDS] [TARGET...]     e.g. fuzz/run.sh 3600 scene_reader
# New inputs of this run go to build/fuzz/found/<target>/ (emptied first; the committed corpus is only
# read, copy findings there to keep them), crashes and the inputs that caused them to build/fuzz/artifacts/,
# each target's output to build/fuzz/logs/<target>.log.
# Replay one input: build/fuzz/smk_fuzz_<target> FILE
set -uo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build/fuzz"
seconds="${1:-20}"
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  for exe in "$build"/fuzz/smk_fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" | sed 's/^smk_fuzz_//')")
  done
fi
if [ "${#targets[@]}" -eq 0 ]; then
  echo "fuzz: no targets in $build/fuzz; build them first: cmake --preset fuzz && cmake --build --preset fuzz" >&2
  exit 1
fi

# The corpus folder of a target: scene_reader and scene_play share the scenes.
corpus_of() {
  case "$1" in
    scene_reader | scene_play) echo "$repo/fuzz/corpus/scenes" ;;
    *) echo "$repo/fuzz/corpus/$1" ;;
  esac
}

mkdir -p "$build/artifacts" "$build/logs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
pids=()
for t in "${targets[@]}"; do
  found="$build/found/$t"
  rm -rf "$found"
  mkdir -p "$found"
  corpus="$(corpus_of "$t")"
  "$build/fuzz/smk_fuzz_$t" "$found" "$corpus" -max_total_time="$seconds" -runs=50000000 -timeout=30 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
    >"$build/logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz $t: ok ($(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$') runs in ${seconds} s)"
  else
    status=1
    echo "fuzz $t: FAILED; the end of $build/logs/$t.log:"
    tail -n 60 "$build/logs/$t.log"
  fi
done
exit $status
