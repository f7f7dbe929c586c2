#!/usr/bin/env bash
# Small MPEG files of every kind the engine decodes, as a starting corpus for the fuzz targets;
# with a second folder, small files of every other format whose tags the program reads, tagged
# in the format's own tag, for the tag readers.
set -euo pipefail
out=${1:?usage: make_seeds.sh OUTPUT_DIR [TAG_OUTPUT_DIR]}
tags=${2:-}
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
# The index of an AAC file in MP4 (its "moov" box, the last one ffmpeg writes), for the MP4
# index reader.
ffmpeg -loglevel error -y -i "$tmp/s.wav" -c:a aac -b:a 64k "$tmp/a.m4a"
moov=$(grep -obUa moov "$tmp/a.m4a" | tail -1 | cut -d: -f1)
tail -c +$((moov + 5)) "$tmp/a.m4a" >"$out/aac.moov"

if [ -n "$tags" ]; then
    mkdir -p "$tags"
    tag() { # output, then ffmpeg's options for it
        local name=$1
        shift
        ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=0.1" \
            -metadata "title=稻香" -metadata "artist=周杰伦" -metadata "album=专辑" "$@" "$tags/$name"
    }
    tag tagged.flac
    tag vorbis.ogg -c:a libvorbis
    tag opus.opus -c:a libopus
    tag ogg-flac.oga -c:a flac
    tag aac.m4a -c:a aac -b:a 16k
    tag wavpack.wv -c:a wavpack
    tag trueaudio.tta
    tag id3.aiff -write_id3v2 1
    tag info.wav
    tag wma.wma -c:a wmav2 -b:a 32k
    tag v24.mp3 -c:a libmp3lame -b:a 8k -id3v2_version 4
fi
