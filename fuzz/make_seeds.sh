#!/usr/bin/env bash
# Small MPEG files of every kind the engine decodes, as a starting corpus for the fuzz target.
set -euo pipefail
out=${1:?usage: make_seeds.sh OUTPUT_DIR}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -q -n -r 44100 -b 16 -c 2 "$tmp/s.wav" synth 0.25 sine 440 sine 3000 vol 0.3
sox -q -n -r 22050 -b 16 -c 1 "$tmp/m.wav" synth 0.25 sine 300-900 vol 0.3
lame --quiet -b 128 --cbr "$tmp/s.wav" "$out/cbr.mp3"
lame --quiet -V 2 --tt "seed" --add-id3v2 "$tmp/s.wav" "$out/vbr-id3.mp3"
lame --quiet -V 5 -t "$tmp/s.wav" "$out/vbr-noxing.mp3"
lame --quiet -b 32 -m m "$tmp/m.wav" "$out/mpeg2.mp3"
lame --quiet -b 8 -m m --resample 8 "$tmp/m.wav" "$out/mpeg25.mp3"
lame --quiet -b 64 -m m --resample 48 -p "$tmp/m.wav" "$out/crc.mp3"
ffmpeg -loglevel error -y -i "$tmp/s.wav" -c:a mp2 -b:a 128k -f mp2 "$out/layer2.mp2"
# A stream that changes its sample rate half way.
cat "$out/cbr.mp3" "$out/mpeg2.mp3" > "$out/stitched.mp3"
