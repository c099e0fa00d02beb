#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite headless: once in the normal build, the compute core's
# tests under ThreadSanitizer, the whole suite again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer; then fuzzes the number texts for a bounded time.
# Every build here treats warnings as errors; Release trees with GCC and with clang are built too,
# since -O3 brings warnings of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
QUELM_CMAKE_ARGS="-DQUELM_WERROR=ON ${QUELM_CMAKE_ARGS:-}" scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${QUELM_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" --timeout 600

# What users build: Release as plain cmake makes it (-O3), with either compiler; built, not run.
declare -A RELEASE_COMPILER=([gcc]=g++ [clang]=clang++)
for name in gcc clang; do
    BEGINN=$SECONDS
    QUELM_BUILD_DIR="build-release-$name" QUELM_CMAKE_ARGS="-DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_COMPILER=${RELEASE_COMPILER[$name]} -DQUELM_WERROR=ON" scripts/setup.sh
    echo "release: build-release-$name built in $((SECONDS - BEGINN)) s"
done

if [ "${QUELM_OHNE_SANITIZER:-0}" != 1 ]; then
    # ThreadSanitizer over the compute core (the worker pool of the column engine and its atomics) and
    # the core's tests; the toolkit is not part of this build.
    QUELM_BUILD_DIR=build-tsan QUELM_CMAKE_ARGS="-DQUELM_TSAN=ON -DQUELM_WERROR=ON" scripts/setup.sh
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
        ctest --test-dir build-tsan --output-on-failure -j"$(nproc)" --timeout 600

    QUELM_BUILD_DIR=build-san QUELM_CMAKE_ARGS="-DQUELM_SANITIZE=ON -DQUELM_WERROR=ON" scripts/setup.sh
    # Leaks of the toolkit's own caches at exit are not ours; memory growth is checked by the tests.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build-san --output-on-failure -j"$(nproc)" --timeout 900
fi

# Bounded fuzzing of the number texts with clang's libFuzzer (QUELM_FUZZ_SEKUNDEN per target, 0 skips),
# seeded with the regression corpora in tests/fuzz/corpus; new inputs and findings go to a temporary
# folder, not into the tree. A failed property or a sanitizer report fails the script.
FUZZ_SEKUNDEN="${QUELM_FUZZ_SEKUNDEN:-60}"
FUZZ_BAU="${QUELM_FUZZ_BUILD_DIR:-build-fuzz}"
if [ "$FUZZ_SEKUNDEN" != 0 ]; then
    QUELM_BUILD_DIR="$FUZZ_BAU" QUELM_CMAKE_ARGS="-DQUELM_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ -DQUELM_WERROR=ON" scripts/setup.sh
    FUNDE="$(mktemp -d)"
    declare -A OPTIONEN=([textzahl]="-dict=tests/fuzz/textzahl.dict" [zahltext]="-max_len=16")
    for ziel in textzahl zahltext; do
        mkdir -p "$FUNDE/$ziel"
        echo "Fuzzing $ziel for $FUZZ_SEKUNDEN s"
        # shellcheck disable=SC2086
        if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
            "$FUZZ_BAU/${ziel}_fuzz" -max_total_time="$FUZZ_SEKUNDEN" -timeout=10 \
            ${OPTIONEN[$ziel]} -artifact_prefix="$FUNDE/" -print_final_stats=1 \
            "$FUNDE/$ziel" "tests/fuzz/corpus/$ziel" >"$FUNDE/$ziel.log" 2>&1; then
            tail -n 80 "$FUNDE/$ziel.log"
            echo "fuzz: $ziel failed; its log and the failing input are in $FUNDE"
            exit 1
        fi
        grep -E '^(Done|stat::number_of_executed_units)' "$FUNDE/$ziel.log" || true
    done
    rm -rf "$FUNDE"
    echo "fuzz: 2 passed, 0 failed"
fi
