#!/usr/bin/env bash
# Installs what the build needs (Debian 12), then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

PAKETE=(build-essential cmake ninja-build pkg-config
        qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
        libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation
        xvfb xdotool x11-apps libx11-dev
        clang libclang-rt-14-dev)  # clang's libFuzzer and sanitizer runtimes for the fuzz targets
FEHLT=()
for p in "${PAKETE[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || FEHLT+=("$p")
done
if ((${#FEHLT[@]})); then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${FEHLT[@]}"
fi

BAU="${QUELM_BUILD_DIR:-build}"
# Warnings are errors only where the test command asks for it (QUELM_CMAKE_ARGS comes last and wins).
cmake -S . -B "$BAU" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELM_WERROR=OFF ${QUELM_CMAKE_ARGS:-}
cmake --build "$BAU" -j"$(nproc)"
