#!/usr/bin/env bash
# Sets up, builds and starts Quelmwarte.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec "${QUELM_BUILD_DIR:-build}/quelmwarte"
