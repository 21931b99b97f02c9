#!/usr/bin/env bash
# Makes the supermarket voices (espeak-ng) and the supermarket effects (sox) as small mono OGG clips in
# content/sfx/. The clips are kept in the repository, so playing the game needs none of these tools.
# Usage: tools/make_voices.sh [content folder]   (default: the content folder next to this script)
# Rerunnable: every clip of the tables below is rebuilt from scratch.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
content="${1:-$here/../content}"
sfx="$content/sfx"

for tool in sox espeak-ng; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "make_voices: $tool is needed (apt-get install sox libsox-fmt-all espeak-ng)" >&2
    exit 1
  fi
done

mkdir -p "$sfx"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# -R: the same noise on every run, so the files only change when this script does.
SOX=(sox -R -V1)
FMT=(-r 44100 -c 1 -b 16)
OGG=(-C 3)

# A bright, friendly voice, a little slower than normal speech for small children.
VOICE=(espeak-ng -v en-us+f3 -s 140 -p 60 -a 160)

# name | sentence
VOICES=(
  "cashier_dragitems|Put your items on the belt!"
  "cashier_swipecard|Now put the card in the machine!"
  "cashier_entertotal|Type in the total, please!"
  "cashier_excellent|Excellent! All done!"
  "cashier_thanks|Thank you! Come again!"
  "customer_excellentshop|Excellent shopping!"
  "items_restock|Let's put the items on the shelves!"
  "expired_food|Oh no! Throw away the old food!"
  "great_job|Great job!"
  "super_job|Super job!"
  "register_checkout|Welcome to the checkout!"
  "shop_5items|Let's shop for five items!"
  "shop_7items|Let's shop for seven items!"
  "shop_10items|Let's shop for ten items!"
  "lets_shop|Let's go shopping!"
  "map_store|Where shall we shop next?"
  "cashier_cash_card|Cash or card?"
  "finish_more|All packed! Let's shop some more!"
)

# Voices: speak, cut the silence at both ends, warm the tone a little, then peak at -3 dBFS.
for entry in "${VOICES[@]}"; do
  name="${entry%%|*}"
  sentence="${entry#*|}"
  "${VOICE[@]}" -w "$tmp/$name.raw.wav" "$sentence"
  "${SOX[@]}" "$tmp/$name.raw.wav" "${FMT[@]}" "$tmp/$name.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
    highpass 120 bass +2 treble +1 gain -n -3 pad 0.02 0.08
  "${SOX[@]}" "$tmp/$name.wav" "${OGG[@]}" "$sfx/$name.ogg"
done

# Effects. Each recipe writes "$tmp/<name>.wav"; finish() levels it and writes the OGG clip.
# The long ambience loop is coded at a lower quality: it is quiet noise, and it keeps the clip small.
finish() {
  local q=("${OGG[@]}")
  [ "$1" = ambience_store ] && q=(-C 0)
  "${SOX[@]}" "$tmp/$1.wav" "${FMT[@]}" "$tmp/$1.n.wav" gain -n "${2:--6}"
  "${SOX[@]}" "$tmp/$1.n.wav" "${q[@]}" "$sfx/$1.ogg"
}
tone() { "${SOX[@]}" -n "${FMT[@]}" "$1" synth "${@:2}"; }

# logo: a bright rising three-note jingle with a soft octave on each note.
fx_logo() {
  tone "$tmp/l1.wav" 0.14 sine 784 sine 1568 remix 1,2v0.3 fade l 0.005 0.14 0.1
  tone "$tmp/l2.wav" 0.14 sine 988 sine 1976 remix 1,2v0.3 fade l 0.005 0.14 0.1
  tone "$tmp/l3.wav" 0.55 sine 1175 sine 2350 remix 1,2v0.3 fade l 0.005 0.55 0.5
  "${SOX[@]}" "$tmp/l1.wav" "$tmp/l2.wav" "$tmp/l3.wav" "$tmp/logo.wav"
}
# button: the card keypad digit, a short soft blip.
fx_button() { tone "$tmp/button.wav" 0.07 sine 1320 fade q 0.002 0.07 0.05; }
# cashier_button: the register's key click, a tiny noise tick over a low knock.
fx_cashier_button() {
  tone "$tmp/cb1.wav" 0.025 whitenoise highpass 2500 fade q 0.001 0.025 0.02
  tone "$tmp/cb2.wav" 0.06 sine 420-260 fade q 0.001 0.06 0.05
  "${SOX[@]}" -m "$tmp/cb1.wav" "$tmp/cb2.wav" "$tmp/cashier_button.wav"
}
# submit_button: a happy upward two-note chime.
fx_submit_button() {
  tone "$tmp/s1.wav" 0.12 sine 1047 sine 2094 remix 1,2v0.25 fade l 0.004 0.12 0.08
  tone "$tmp/s2.wav" 0.35 sine 1568 sine 3136 remix 1,2v0.25 fade l 0.004 0.35 0.3
  "${SOX[@]}" "$tmp/s1.wav" "$tmp/s2.wav" "$tmp/submit_button.wav"
}
# submit_button_wrong: two low, soft buzzy notes going down (never scary).
fx_submit_button_wrong() {
  tone "$tmp/w1.wav" 0.16 square 262 lowpass 900 fade q 0.005 0.16 0.05
  tone "$tmp/w2.wav" 0.26 square 208 lowpass 800 fade q 0.005 0.26 0.15
  "${SOX[@]}" "$tmp/w1.wav" "$tmp/w2.wav" "$tmp/submit_button_wrong.wav"
}
# undo_button: a quick downward swoop.
fx_undo_button() { tone "$tmp/undo_button.wav" 0.14 sine 900-400 fade q 0.003 0.14 0.06; }
# item_drop: a soft thump of something set down (the bin lid in the rotten scene rattles it a bit).
fx_item_drop() {
  tone "$tmp/d1.wav" 0.16 sine 180-70 fade q 0.002 0.16 0.12
  tone "$tmp/d2.wav" 0.05 brownnoise lowpass 1500 fade q 0.001 0.05 0.04
  "${SOX[@]}" -m "$tmp/d1.wav" "$tmp/d2.wav" "$tmp/item_drop.wav"
}
# item_to_cart: a cheerful rising plink with a wire-basket jingle.
fx_item_to_cart() {
  tone "$tmp/c1.wav" 0.18 sine 660-1320 fade q 0.003 0.18 0.1
  tone "$tmp/c2.wav" 0.12 sine 2637 sine 3520 remix 1v0.5,2v0.3 fade l 0.002 0.12 0.11 pad 0.06
  "${SOX[@]}" -m "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/item_to_cart.wav"
}
# bag_insert: the rustle of a paper bag.
fx_bag_insert() {
  tone "$tmp/bag_insert.wav" 0.28 pinknoise bandpass 3000 1500h tremolo 28 60 fade h 0.03 0.28 0.15
}
# restock: the clack of a box set on a shelf, with a little bright tick.
fx_restock() {
  tone "$tmp/r1.wav" 0.12 sine 260-140 fade q 0.001 0.12 0.1
  tone "$tmp/r2.wav" 0.04 whitenoise bandpass 1800 800h fade q 0.001 0.04 0.035
  tone "$tmp/r3.wav" 0.16 sine 1760 fade l 0.002 0.16 0.14 pad 0.05
  "${SOX[@]}" -m "$tmp/r1.wav" "$tmp/r2.wav" "$tmp/r3.wav" "$tmp/restock.wav"
}
# register_number_ding: a clear bell ding.
fx_register_number_ding() {
  tone "$tmp/register_number_ding.wav" 0.6 sine 1760 sine 4400 remix 1,2v0.2 fade l 0.002 0.6 0.58
}
# register_beep: a plain till beep.
fx_register_beep() { tone "$tmp/register_beep.wav" 0.12 sine 2000 fade q 0.003 0.12 0.01; }
# scan_groceries: the scanner's double beep.
fx_scan_groceries() {
  tone "$tmp/b1.wav" 0.07 square 2400 lowpass 5000 fade q 0.002 0.07 0.01
  tone "$tmp/b2.wav" 0.04 sine 1 vol 0
  tone "$tmp/b3.wav" 0.09 square 2400 lowpass 5000 fade q 0.002 0.09 0.02
  "${SOX[@]}" "$tmp/b1.wav" "$tmp/b2.wav" "$tmp/b3.wav" "$tmp/scan_groceries.wav"
}
# end_customer2: a little cheer of four rising notes (segment done).
fx_end_customer2() {
  local parts=() i=0
  for f in 784 988 1175 1568; do
    tone "$tmp/e$i.wav" 0.11 sine "$f" sine "$((f * 2))" remix 1,2v0.3 fade l 0.003 0.11 0.06
    parts+=("$tmp/e$i.wav"); i=$((i + 1))
  done
  tone "$tmp/e$i.wav" 0.5 sine 2093 sine 1568 remix 1,2v0.6 fade l 0.003 0.5 0.45
  parts+=("$tmp/e$i.wav")
  "${SOX[@]}" "${parts[@]}" "$tmp/end_customer2.wav"
}
# swipe: the card reader's slide and chirp.
fx_swipe() {
  tone "$tmp/sw1.wav" 0.22 pinknoise bandpass 2500 2000h fade h 0.05 0.22 0.1
  tone "$tmp/sw2.wav" 0.1 sine 2200-3000 fade q 0.003 0.1 0.03 pad 0.22
  "${SOX[@]}" -m "$tmp/sw1.wav" "$tmp/sw2.wav" "$tmp/swipe.wav"
}
# swipe_done: everything packed, a cheerful sparkle of falling bells over a rising run.
fx_swipe_done() {
  local parts=() i=0
  for f in 1047 1319 1568 2093 2637; do
    tone "$tmp/sd$i.wav" 0.3 sine "$f" fade l 0.002 0.3 0.28 pad "$(awk -v i="$i" 'BEGIN { printf "%.2f", i * 0.07 }')"
    parts+=("$tmp/sd$i.wav"); i=$((i + 1))
  done
  "${SOX[@]}" -m "${parts[@]}" "$tmp/swipe_done.wav"
}
# print: the little price-tag printer, a buzzy rattle that ends in a tear.
fx_print() {
  tone "$tmp/p1.wav" 0.35 square 95 lowpass 1800 tremolo 40 70 fade q 0.01 0.35 0.03
  tone "$tmp/p2.wav" 0.06 whitenoise highpass 2000 fade q 0.002 0.06 0.05
  "${SOX[@]}" "$tmp/p1.wav" "$tmp/p2.wav" "$tmp/print.wav"
}
# place_tag: the stamp's soft thud.
fx_place_tag() {
  tone "$tmp/t1.wav" 0.2 sine 120-55 fade q 0.001 0.2 0.17
  tone "$tmp/t2.wav" 0.03 brownnoise lowpass 900 fade q 0.001 0.03 0.025
  "${SOX[@]}" -m "$tmp/t1.wav" "$tmp/t2.wav" "$tmp/place_tag.wav"
}
# ambience_store: a seamless 30 s loop of the store's murmur, a soft fridge hum and a far-off chime.
fx_ambience_store() {
  tone "$tmp/a1.wav" 32 brownnoise lowpass 500 tremolo 0.1 30
  tone "$tmp/a2.wav" 32 sine 120 sine 180 remix 1v0.05,2v0.03
  tone "$tmp/a3.wav" 1.4 sine 659 sine 523 remix 1,2v0.7 fade l 0.01 1.4 1.3 pad 14 16.6 vol 0.05
  "${SOX[@]}" -m "$tmp/a1.wav" "$tmp/a2.wav" "$tmp/a3.wav" "$tmp/amb.wav"
  # The last and first 2 s are cross-faded, so the loop has no seam.
  "${SOX[@]}" "$tmp/amb.wav" "$tmp/amb_head.wav" trim 0 2 fade t 0 2 2
  "${SOX[@]}" "$tmp/amb.wav" "$tmp/amb_tail.wav" trim 30 2 fade t 2
  "${SOX[@]}" -m "$tmp/amb_head.wav" "$tmp/amb_tail.wav" "$tmp/amb_join.wav"
  "${SOX[@]}" "$tmp/amb.wav" "$tmp/amb_mid.wav" trim 2 28
  "${SOX[@]}" "$tmp/amb_join.wav" "$tmp/amb_mid.wav" "$tmp/ambience_store.wav"
}

# --- effects of the free-play rooms and the lobby ---
# coin: two bright metallic pings, a coin dropped in the drawer.
fx_coin() {
  tone "$tmp/co1.wav" 0.12 sine 2637 sine 3951 remix 1,2v0.4 fade l 0.001 0.12 0.1
  tone "$tmp/co2.wav" 0.4 sine 3136 sine 4699 remix 1,2v0.4 fade l 0.001 0.4 0.38
  "${SOX[@]}" "$tmp/co1.wav" "$tmp/co2.wav" "$tmp/coin.wav"
}
# sizzle: frying in the pan, crackly noise that swells and fades.
fx_sizzle() { tone "$tmp/sizzle.wav" 1.2 whitenoise highpass 3000 tremolo 17 40 fade h 0.15 1.2 0.4; }
# squeak: a rubber toy, a quick wobble up and down.
fx_squeak() { tone "$tmp/squeak.wav" 0.2 sine 1200-2200 tremolo 30 50 fade q 0.005 0.2 0.08; }
# click: a light switch or knob, a tiny tick.
fx_click() { tone "$tmp/click.wav" 0.03 whitenoise highpass 3000 fade q 0.001 0.03 0.025; }
# door_open: a soft creak that rises.
fx_door_open() { tone "$tmp/door_open.wav" 0.45 sawtooth 180-260 lowpass 1200 tremolo 22 40 fade h 0.05 0.45 0.2; }
# door_close: a soft bump.
fx_door_close() {
  tone "$tmp/dc1.wav" 0.18 sine 140-60 fade q 0.001 0.18 0.15
  tone "$tmp/dc2.wav" 0.05 brownnoise lowpass 1200 fade q 0.001 0.05 0.04
  "${SOX[@]}" -m "$tmp/dc1.wav" "$tmp/dc2.wav" "$tmp/door_close.wav"
}
# blender: a 2 s motor whirr that loops without a seam (whole periods of its wobble).
fx_blender() { tone "$tmp/blender.wav" 2 sawtooth 110 sawtooth 220 remix 1v0.5,2v0.3 lowpass 1500 tremolo 8 30; }
# bell: a bright shop-counter bell.
fx_bell() { tone "$tmp/bell.wav" 0.9 sine 2093 sine 5230 sine 3140 remix 1,2v0.2,3v0.3 fade l 0.001 0.9 0.88; }
# camera_shutter: two quick clicks with a whirr between.
fx_camera_shutter() {
  tone "$tmp/cs1.wav" 0.03 whitenoise highpass 2500 fade q 0.001 0.03 0.025
  tone "$tmp/cs2.wav" 0.09 pinknoise bandpass 1500 800h fade h 0.01 0.09 0.04
  tone "$tmp/cs3.wav" 0.04 whitenoise highpass 2000 fade q 0.001 0.04 0.035
  "${SOX[@]}" "$tmp/cs1.wav" "$tmp/cs2.wav" "$tmp/cs3.wav" "$tmp/camera_shutter.wav"
}
# munch: three crunchy bites.
fx_munch() {
  local parts=() i
  for i in 0 1 2; do
    tone "$tmp/m$i.wav" 0.09 brownnoise bandpass 900 600h fade q 0.005 0.09 0.05 pad 0 0.06
    parts+=("$tmp/m$i.wav")
  done
  "${SOX[@]}" "${parts[@]}" "$tmp/munch.wav"
}
# squish: a soft squelch that slides down.
fx_squish() { tone "$tmp/squish.wav" 0.25 pinknoise lowpass 1200 bend 0,-600,0.25 fade h 0.02 0.25 0.15; }
# pat: a soft hand pat on the dough.
fx_pat() { tone "$tmp/pat.wav" 0.08 brownnoise lowpass 700 fade q 0.002 0.08 0.06; }
# oven_ding: the timer's ding, two bell strikes.
fx_oven_ding() {
  tone "$tmp/od1.wav" 0.5 sine 1568 sine 3920 remix 1,2v0.25 fade l 0.001 0.5 0.48
  "${SOX[@]}" "$tmp/od1.wav" "$tmp/od1.wav" "$tmp/oven_ding.wav"
}
# oven_tick: the turning timer knob.
fx_oven_tick() { tone "$tmp/oven_tick.wav" 0.02 sine 3000 fade q 0.001 0.02 0.015; }
# sparkle: a shimmer of quick high notes.
fx_sparkle() {
  local parts=() i=0
  for f in 2637 3136 3520 4186 3520 4699; do
    tone "$tmp/sp$i.wav" 0.2 sine "$f" fade l 0.001 0.2 0.19 pad "$(awk -v i="$i" 'BEGIN { printf "%.2f", i * 0.05 }')"
    parts+=("$tmp/sp$i.wav"); i=$((i + 1))
  done
  "${SOX[@]}" -m "${parts[@]}" "$tmp/sparkle.wav"
}
# pour: a gurgle of water poured into a cup.
fx_pour() { tone "$tmp/pour.wav" 1.0 pinknoise bandpass 700 500h tremolo 12 70 fade h 0.1 1.0 0.3; }

# name | level (dBFS peak)
EFFECTS=(
  "logo|-4" "button|-8" "cashier_button|-7" "submit_button|-6" "submit_button_wrong|-9" "undo_button|-8"
  "item_drop|-5" "item_to_cart|-6" "bag_insert|-8" "restock|-6" "register_number_ding|-7" "register_beep|-9"
  "scan_groceries|-10" "end_customer2|-6" "swipe|-7" "swipe_done|-6" "print|-9" "place_tag|-4" "ambience_store|-20"
  "coin|-7" "sizzle|-14" "squeak|-8" "click|-10" "door_open|-12" "door_close|-8" "blender|-14" "bell|-8"
  "camera_shutter|-8" "munch|-8" "squish|-10" "pat|-8" "oven_ding|-8" "oven_tick|-12" "sparkle|-9" "pour|-12"
)
for entry in "${EFFECTS[@]}"; do
  name="${entry%%|*}"
  "fx_$name"
  finish "$name" "${entry#*|}"
done

echo "make_voices: ${#VOICES[@]} voices and ${#EFFECTS[@]} effects written to $sfx"
