#!/bin/sh
# The instructions of composing the same frames with speech on (the recording voice)
# against speech off, counted by callgrind in one run of speech_cost; the limit is 1.05.
#   tools/measure_speech.sh [BUILD_DIR]    # default build/plain
set -e
build=${1:-build/plain}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$out" && valgrind --tool=callgrind --callgrind-out-file=cost.out "$OLDPWD/$build/tests/bench/speech_cost" >/dev/null 2>&1)
callgrind_annotate --inclusive=yes "$out/cost.out" | awk '
  /FramesWithSpeechOff/ { gsub(",", "", $1); off = $1 }
  /FramesWithSpeechOn/ { gsub(",", "", $1); on = $1 }
  END {
    if (!off || !on) { print "measure_speech: no counts"; exit 1 }
    printf "speech off: %d instructions\nspeech on:  %d instructions\nratio: %.4f (limit 1.05)\n", off, on, on / off
    exit on / off <= 1.05 ? 0 : 1
  }'
