#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test; then builds again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole suite once more.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

jobs=${JOBS:-2}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTT_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${TT_SKIP_SANITIZERS:-0}" != "1" ]; then
  # The data set, the icons and pirvo3's menu picture are drawn by the first
  # build's tools: the sanitized ones make the same files many times slower.
  cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTT_WERROR=ON \
        -DTT_SANITIZE=ON -DTT_BENCHMARKS=OFF -DTT_HOST_BUILD_DIR="$PWD/build"
  cmake --build build-san -j"$jobs"
  # The first pass's test times, so that ctest starts the longest tests first
  # rather than leaving one of them to run alone at the end.
  if [ -f build/Testing/Temporary/CTestCostData.txt ]; then
    mkdir -p build-san/Testing/Temporary
    cp build/Testing/Temporary/CTestCostData.txt build-san/Testing/Temporary/
  fi
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/cmake/lsan.supp" \
    ctest --test-dir build-san --output-on-failure -j"$jobs"
fi
