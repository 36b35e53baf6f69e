#!/usr/bin/env bash
# Builds the parsers' fuzz harnesses with clang's libFuzzer and runs each for a given time.
#   fuzz/run.sh SECONDS [HARNESS...]     e.g. fuzz/run.sh 600  (ten minutes each)
# Seeds come from the shipped content (and fuzz/seeds/ for files the game only writes); the
# growing corpora and any finding stay in build-fuzz/. Exits non-zero on any crash, leak,
# time-out or memory blow-up, naming the input that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS [HARNESS...]}
shift
all=(prefs picture configuration text_table catalogue bundle_index zip settings play_script progress file_url story_script)
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")

out=build-fuzz
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}
CXX=clang++-14 CC=clang-14 cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSEEKSCAPE_FUZZ=ON -DSEEKSCAPE_TESTS=OFF -DSEEKSCAPE_BENCH=OFF >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$out" --parallel "${FUZZ_JOBS:-6}" --target "${targets[@]}" seekscape-bundle-pack

# One folder of seeds per harness, copied from what the game ships (small files only).
seeds() {  # harness "folders..." patterns...
  local name=$1 roots=$2
  shift 2
  local dir=$out/seeds/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ -d "fuzz/seeds/$name" ]; then cp fuzz/seeds/"$name"/* "$dir"/; fi
  for pattern in "$@"; do
    # shellcheck disable=SC2086
    find $roots -name "$pattern" -type f -size -200k -exec cp --backup=numbered {} "$dir"/ \; 2>/dev/null || true
  done
}
seeds prefs ""
SEEKSCAPE_FUZZ_SEEDS=$PWD/$out/seeds/prefs "$out/fuzz/fuzz_prefs" -runs=0 "$out/seeds/prefs" >/dev/null 2>&1 || true
seeds picture "assets content/bundles" '*.prefab' '*_icon.png'
seeds configuration "assets" 'WorldLevelStarsPoints.xml'
seeds text_table "assets/Languages" '*.json'
seeds catalogue "assets content" 'CrossPromotionData.xml' 'CrossPromotionData.xml.in'
seeds bundle_index ""
seeds settings ""
seeds play_script ""
seeds progress ""
seeds file_url ""
seeds story_script "assets/Story" '*.xml'
seeds zip ""
# A small real bundle: two entries packed as the content server's bundles are.
small=$out/seeds/zip-source
rm -rf "$small" && mkdir -p "$small"
printf '<prefab><object name="SceneHolder"/></prefab>' >"$small/SceneHolder.prefab"
printf 'hello' >"$small/note.txt"
"$out/tools/seekscape-bundle-pack" "$small" "$out/seeds/zip/small.zip" >/dev/null

failed=()
for h in "${harnesses[@]}"; do
  corpus=$out/corpus/$h
  findings=$out/findings/$h
  mkdir -p "$corpus" "$findings"
  echo "== fuzz_$h for ${seconds}s"
  if ! "$out/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$out/seeds/$h" >"$out/fuzz_$h.log" 2>&1; then
    echo "   FINDING: see $out/fuzz_$h.log and $findings/"
    failed+=("$h")
  fi
  grep -E '^stat::number_of_executed_units' "$out/fuzz_$h.log" | sed 's/^/   /' || true
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
echo "no findings"
