#!/usr/bin/env bash
# Builds and runs every test: the debug build, then the AddressSanitizer + UBSan build.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$repo"
# shellcheck source=scripts/setup.sh
source "$repo/scripts/setup.sh"
smk_install_missing

jobs="$(nproc)"
for preset in dev asan; do
  echo "=== $preset ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j"$jobs"
  ctest --preset "$preset" -j"$jobs" --no-tests=error
done
echo "All tests passed."
