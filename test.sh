#!/usr/bin/env bash
# Installs what is missing, builds every target with the sanitizers and runs
# every test headless. CMAKE_BUILD_PARALLEL_LEVEL=N caps the build at N jobs
# and the tests at N at once (default: every core).
set -euo pipefail
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DLW_SANITIZE=ON
cmake --build build/test -j"$jobs"
export QT_QPA_PLATFORM=offscreen
# The IRS schemas stay outside the project; without them the schema tests skip.
schemas="$(cd .. && pwd)/shared/irs-air-ty25"
if [ ! -d "${LW_IRS_SCHEMA_DIR:-/nonexistent}" ] && [ ! -d "$schemas" ]; then
  echo "IRS AIR schemas not found at $schemas nor in LW_IRS_SCHEMA_DIR: the schema tests are skipped."
fi
# A test that hangs fails by name after 20 minutes instead of holding the run.
ctest --test-dir build/test --output-on-failure --timeout 1200 -j"$jobs" "$@"
