#!/usr/bin/env bash
# Installs emscripten and builds SDL2, SDL2_image, SDL2_ttf, SDL2_mixer and freetype for wasm from
# Debian's source packages, as static libraries in a cache outside the repository. Safe to run again:
# every step that is done is skipped. Prints nothing but progress; the prefix is $SMK_WEB_PREFIX.
set -euo pipefail

SMK_WEB_CACHE="${SMK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/supermarket-web}"
SMK_WEB_PREFIX="$SMK_WEB_CACHE/prefix"
export SMK_WEB_CACHE SMK_WEB_PREFIX
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${SMK_WEB_JOBS:-4}"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

need=()
for pkg in emscripten nodejs dpkg-dev xz-utils cmake ninja-build python3 nlohmann-json3-dev; do
  dpkg -s "$pkg" 2>/dev/null | grep -q '^Status: install ok installed$' || need+=("$pkg")
done
src_list=/etc/apt/sources.list.d/smk-src.sources
fresh_index=0
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "Enabling Debian source packages in $src_list"
  suites=$(sed -n 's/^Suites: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
  uris=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "${uris:-http://deb.debian.org/debian}" "${suites:-bookworm bookworm-updates}" | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
  fresh_index=1
fi
if [ "${#need[@]}" -gt 0 ] || [ "$fresh_index" -eq 1 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
fi
if [ "${#need[@]}" -gt 0 ]; then
  echo "Installing missing packages: ${need[*]}"
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"
fi

mkdir -p "$SMK_WEB_CACHE/src" "$SMK_WEB_CACHE/build" "$SMK_WEB_PREFIX/include"
# The JSON library is header-only: the wasm build takes Debian's headers from the prefix, not /usr/include.
rm -rf "$SMK_WEB_PREFIX/include/nlohmann" && cp -r /usr/include/nlohmann "$SMK_WEB_PREFIX/include/"

# Unpacks a source package once; echoes its source folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$SMK_WEB_CACHE/src" -maxdepth 1 -type d -name "${2}-*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$SMK_WEB_CACHE/src" && apt-get source --download-only "$pkg" >&2)
    local orig
    orig=$(ls "$SMK_WEB_CACHE/src/${pkg}_"*.orig.tar.* | grep -v '\.asc$' | head -1)
    tar -C "$SMK_WEB_CACHE/src" -xf "$orig"
    dir=$(find "$SMK_WEB_CACHE/src" -maxdepth 1 -type d -name "${2}-*" | head -1)
  fi
  echo "$dir"
}

# Builds and installs one library with emcmake unless its stamp is there.
build() {
  local name=$1 src=$2; shift 2
  local stamp="$SMK_WEB_PREFIX/.$name.done"
  [ -f "$stamp" ] && return 0
  echo "Building $name for wasm"
  local bdir="$SMK_WEB_CACHE/build/$name"
  rm -rf "$bdir"
  emcmake cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SMK_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$SMK_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$SMK_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$bdir.log" 2>&1 \
    || { tail -40 "$bdir.log" >&2; return 1; }
  cmake --build "$bdir" -j"$jobs" >>"$bdir.log" 2>&1 || { tail -40 "$bdir.log" >&2; return 1; }
  cmake --install "$bdir" >>"$bdir.log" 2>&1 || { tail -40 "$bdir.log" >&2; return 1; }
  touch "$stamp"
}

build sdl2 "$(fetch libsdl2 SDL2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$(fetch freetype freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_image "$(fetch libsdl2-image SDL2_image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
build sdl2_ttf "$(fetch libsdl2-ttf SDL2_ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build sdl2_mixer "$(fetch libsdl2-mixer SDL2_mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF

echo "wasm libraries ready in $SMK_WEB_PREFIX"
