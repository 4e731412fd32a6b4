#!/usr/bin/env bash
# The main job: loads the installed plug-in the way a host does and shows what a host sees,
# then runs it on a few seconds of generated music with an equaliser curve, and writes the
# processed file, a picture of the curve, the curve as a preset and a picture of the editor
# showing the curve.
set -euo pipefail
build=${1:-build}
plugin=${2:-$HOME/.vst/tarvic.so}
out=${3:-$build/demo}
host=("$build/tools/tarvic-host" --plugin "$plugin")

"${host[@]}" --list
echo

mkdir -p "$out"
"$build/tools/tarvic-demo-audio" "$out/music.wav" --seconds 6

# Warmer lows, less mud, more presence and air.
curve=(
  --set "Gain 2=6" --set "Centre Frequency 2=60" --set "Q Factor 2=0.7"
  --set "Gain 4=-5" --set "Centre Frequency 4=300" --set "Q Factor 4=1.5"
  --set "Gain 7=4" --set "Centre Frequency 7=3000" --set "Q Factor 7=1"
  --set "Gain 9=6" --set "Centre Frequency 9=12000" --set "Q Factor 9=0.7"
)
"${host[@]}" --overwrite --input "$out/music.wav" --output "$out/music-eq.wav" "${curve[@]}" \
  --plot "$out/response.png" --save-preset "$out/demo-curve.fxp"

echo "demo: input        $out/music.wav (generated: a chord over drums)"
echo "demo: processed    $out/music-eq.wav"
echo "demo: response     $out/response.png"
echo "demo: preset       $out/demo-curve.fxp"
if message=$("${host[@]}" --overwrite "${curve[@]}" --editor-picture "$out/editor.png" 2>&1); then
  echo "demo: editor       $out/editor.png"
else
  echo "demo: editor       not drawn: ${message#*error: }"
fi
