#!/usr/bin/env bash
# Makes the demo's sound effects (content/sfx/*.wav) and the music loop (content/bgm/store_loop.ogg) with sox.
# The outputs are kept in the repository, so playing the game needs neither this script nor sox.
# Usage: tools/make_sounds.sh [content folder]   (default: the content folder next to this script)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
content="${1:-$here/../content}"
sfx="$content/sfx"
bgm="$content/bgm"

if ! command -v sox >/dev/null 2>&1; then
  echo "make_sounds: sox is needed (apt-get install sox libsox-fmt-all)" >&2
  exit 1
fi

mkdir -p "$sfx" "$bgm"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# -R: the same noise on every run, so the files only change when this script does.
SOX=(sox -R -V1)
FMT=(-r 44100 -c 1 -b 16)

# Sound effects end at -6 dBFS peak, the music at -12 dBFS: loud enough for a tablet speaker, never harsh.
finish_sfx() { "${SOX[@]}" "$1" "${FMT[@]}" "$2" gain -n -6; }

# pop: a quick falling sine, like a bubble.
"${SOX[@]}" -n "${FMT[@]}" "$tmp/pop.wav" synth 0.09 sine 950-320 fade q 0.003 0.09 0.06
finish_sfx "$tmp/pop.wav" "$sfx/pop.wav"

# drop_ok: a cheerful two-note chime (G5 then C6), each note a sine with a soft octave above it.
"${SOX[@]}" -n "${FMT[@]}" "$tmp/ok1.wav" synth 0.16 sine 784 sine 1568 remix 1,2v0.3 fade l 0.004 0.16 0.12
"${SOX[@]}" -n "${FMT[@]}" "$tmp/ok2.wav" synth 0.34 sine 1047 sine 2094 remix 1,2v0.3 fade l 0.004 0.34 0.30
"${SOX[@]}" "$tmp/ok1.wav" "$tmp/ok2.wav" "$tmp/drop_ok.wav"
finish_sfx "$tmp/drop_ok.wav" "$sfx/drop_ok.wav"

# drop_miss: a soft, low boop that slides down.
"${SOX[@]}" -n "${FMT[@]}" "$tmp/miss.wav" synth 0.26 sine 330-196 fade h 0.02 0.26 0.16 lowpass 900
"${SOX[@]}" "$tmp/miss.wav" "${FMT[@]}" "$sfx/drop_miss.wav" gain -n -9

# pickup: a short rising blip.
"${SOX[@]}" -n "${FMT[@]}" "$tmp/pickup.wav" synth 0.12 sine 480-1250 fade q 0.004 0.12 0.05
finish_sfx "$tmp/pickup.wav" "$sfx/pickup.wav"

# whoosh: noise through a band that sweeps upwards, swelling and dying away. Overlapping slices with
# triangular fades make the sweep smooth.
parts=()
i=0
for centre in 350 500 700 950 1300 1750 2300 3000; do
  "${SOX[@]}" -n "${FMT[@]}" "$tmp/w$i.wav" synth 0.09 pinknoise sinc -n 256 "$((centre * 7 / 10))-$((centre * 13 / 10))" \
    fade h 0.045 0.09 0.045 pad "$(awk -v i="$i" 'BEGIN { printf "%.3f", i * 0.045 }')"
  parts+=("$tmp/w$i.wav")
  i=$((i + 1))
done
"${SOX[@]}" -m "${parts[@]}" "$tmp/whoosh_raw.wav"
"${SOX[@]}" "$tmp/whoosh_raw.wav" "$tmp/whoosh.wav" fade h 0.12 0 0.14
finish_sfx "$tmp/whoosh.wav" "$sfx/whoosh.wav"

# store_loop: an 8 s arpeggio at 120 beats a minute in C major, I-IV-V-I, eight plucked eighth notes a bar.
note() {  # name of a note -> frequency in Hz (equal temperament, A4 = 440)
  awk -v n="$1" 'BEGIN { printf "%.3f", 440 * 2 ^ ((n - 69) / 12) }'
}
bars=("60 64 67 72 76 72 67 64" "60 65 69 72 77 72 69 65" "59 62 67 71 74 71 67 62" "60 64 67 72 76 79 76 72")
basses=(48 53 43 48)
seq=()
n=0
for b in 0 1 2 3; do
  for midi in ${bars[$b]}; do
    "${SOX[@]}" -n "${FMT[@]}" "$tmp/n$n.wav" synth 0.25 pluck "$(note "$midi")" fade l 0 0.25 0.2
    seq+=("$tmp/n$n.wav")
    n=$((n + 1))
  done
  "${SOX[@]}" -n "${FMT[@]}" "$tmp/b$b.wav" synth 2.0 sine "$(note "${basses[$b]}")" fade l 0.01 2.0 1.2 vol 0.5
done
"${SOX[@]}" "${seq[@]}" "$tmp/melody.wav"
"${SOX[@]}" "$tmp/b0.wav" "$tmp/b1.wav" "$tmp/b2.wav" "$tmp/b3.wav" "$tmp/bass.wav"
"${SOX[@]}" -m "$tmp/melody.wav" "$tmp/bass.wav" "$tmp/loop.wav"
"${SOX[@]}" "$tmp/loop.wav" "${FMT[@]}" -C 2 --comment "" "$bgm/store_loop.ogg" lowpass 4500 gain -n -12

for f in "$sfx"/pop.wav "$sfx"/drop_ok.wav "$sfx"/drop_miss.wav "$sfx"/pickup.wav "$sfx"/whoosh.wav "$bgm"/store_loop.ogg; do
  printf '%-40s %6.2f s %7d bytes\n' "${f#"$content"/}" "$(soxi -D "$f")" "$(stat -c %s "$f")"
done
