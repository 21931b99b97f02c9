#!/usr/bin/env bash
# Builds the optimised game and starts it on the bundled content; extra arguments go to the game.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$repo"
# shellcheck source=scripts/setup.sh
source "$repo/scripts/setup.sh"
smk_install_missing

cmake --preset release
cmake --build --preset release -j"$(nproc)" --target supermarket
exec "$repo/build/release/supermarket" --content "$repo/content" "$@"
