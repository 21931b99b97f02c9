#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Sourced by play.sh and test.sh.

SMK_PACKAGES=(
  build-essential cmake ninja-build g++ clang pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libcurl4-openssl-dev
  fonts-dejavu-core
)

smk_installed() {
  dpkg -s "$1" 2>/dev/null | grep -q '^Status: install ok installed$'
}

# Extra package names as arguments are installed too when missing (the browser test's Chromium).
smk_install_missing() {
  local missing=()
  local pkg
  for pkg in "${SMK_PACKAGES[@]}" "$@"; do
    smk_installed "$pkg" || missing+=("$pkg")
  done
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: missing packages (${missing[*]}) and no sudo to install them" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}
