#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzzer for a short fixed time on its seeds: the
# settings-block reader on blocks written by the code that writes them for the Launcher,
# the picture decoder on the logo files under tests/data and on BMP files of every form,
# the reader of a runtime's icon resources on what it finds by itself.
# A crash or a sanitizer report exits non-zero and leaves the input under build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${QM_FUZZ_SECONDS:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

bin=build/fuzz/tests/fuzz
corpus=build/fuzz/corpus
rm -rf "$corpus"
mkdir -p "$corpus/settings_block" "$corpus/picture" "$corpus/pe_resources"
"$bin/settings_block_seeds" "$corpus/settings_block"
cp tests/data/*.gif tests/data/*.jpg tests/data/*.png tests/data/*.bmp "$corpus/picture/"
"$bin/picture_seeds" "$corpus/picture"

run() {
  local fuzzer=$1 time=$2
  # A fixed seed: every CI run walks the same inputs, so a result can be reproduced.
  "$bin/$fuzzer" -seed=1 -max_total_time="$time" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/$fuzzer-" "$corpus/${fuzzer%_fuzzer}"
}
run settings_block_fuzzer "$seconds"
run picture_fuzzer $((seconds * 2 / 3))
run pe_resources_fuzzer $((seconds / 3))
# The pictures that ask the decoder for the most, whole (the runs above cut inputs at
# -max_len): each must be decoded or refused without a fault.
"$bin/picture_fuzzer" tests/data/large/logo_4096_flat.gif tests/data/logo_claims_4096.jpg \
  "$corpus/picture/png_inflating_far.png"
