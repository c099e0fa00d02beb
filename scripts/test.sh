#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite headless: once in the normal build, once in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${QUELM_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" --timeout 600

if [ "${QUELM_OHNE_SANITIZER:-0}" != 1 ]; then
    QUELM_BUILD_DIR=build-san QUELM_CMAKE_ARGS="-DQUELM_SANITIZE=ON" scripts/setup.sh
    # Leaks of the toolkit's own caches at exit are not ours; memory growth is checked by the tests.
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build-san --output-on-failure -j"$(nproc)" --timeout 900
fi
