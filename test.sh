#!/usr/bin/env bash
# Installs what is missing, builds every target with the sanitizers and runs
# every test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLW_SANITIZE=ON
cmake --build build/test -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# The IRS schemas stay outside the project; without them the schema tests skip.
schemas="$(cd .. && pwd)/shared/irs-air-ty25"
if [ ! -d "${LW_IRS_SCHEMA_DIR:-/nonexistent}" ] && [ ! -d "$schemas" ]; then
  echo "IRS AIR schemas not found at $schemas nor in LW_IRS_SCHEMA_DIR: the schema tests are skipped."
fi
# A test that hangs fails by name after 20 minutes instead of holding the run.
ctest --test-dir build/test --output-on-failure --timeout 1200 -j"$(nproc)" "$@"
