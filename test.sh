#!/usr/bin/env bash
# Builds and runs every test: the debug build (its unit suite twice at once, to prove that runs never
# share files), the AddressSanitizer + UBSan build, each fuzz target for a short fixed time, then the
# browser build in Chromium where its wasm libraries are built (tests/web/run.sh says when it is skipped).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$repo"
# shellcheck source=scripts/setup.sh
source "$repo/scripts/setup.sh"
smk_install_missing

jobs="$(nproc)"
half=$(( jobs > 1 ? jobs / 2 : 1 ))
logs="$repo/build/test-logs"

echo "=== dev ==="
cmake --preset dev
cmake --build --preset dev -j"$jobs"
mkdir -p "$logs"
ctest --preset dev -j"$half" --no-tests=error >"$logs/dev-1.log" 2>&1 &
first=$!
ctest --preset dev -j"$half" --no-tests=error >"$logs/dev-2.log" 2>&1 &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
tail -n 3 "$logs/dev-1.log" "$logs/dev-2.log"
if [ "$status" -ne 0 ]; then
  echo "dev tests failed (two runs at once); logs:"
  cat "$logs/dev-1.log" "$logs/dev-2.log"
  exit 1
fi

echo "=== asan ==="
cmake --preset asan
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs" --no-tests=error

echo "=== fuzz ==="
cmake --preset fuzz
cmake --build --preset fuzz -j"$jobs"
"$repo/fuzz/run.sh" 20

echo "=== web ==="
bash "$repo/tests/web/run.sh"
echo "All tests passed."
