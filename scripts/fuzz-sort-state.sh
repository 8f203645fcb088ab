#!/bin/sh
# Builds the sort-state fuzz target with clang's libFuzzer (with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for the given seconds (default 180).
set -e
cd "$(dirname "$0")/.."
out=build/fuzz
mkdir -p "$out/corpus"
printf 'OFI:DESCRIPCION,-OFI:OFICIO' > "$out/corpus/seed1"
printf ' +ofi:nro_plazas , -OFI:PORC2,OFI:NRO_PLAZAS' > "$out/corpus/seed2"
clang++ -std=c++20 -Wall -Wextra -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -Isrc \
  fuzz/sort_state_fuzz.cpp src/runtime/ui/sort_state.cpp src/runtime/core/text.cpp -o "$out/sort_state_fuzz"
"$out/sort_state_fuzz" -max_total_time="${1:-180}" -max_len=100000 -print_final_stats=1 "$out/corpus"
