#!/usr/bin/env bash
# Installs what is missing, builds the program optimised and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
cmake --build build/run --target Larchwell1095 -j"$(nproc)"
exec build/run/bin/Larchwell1095 "$@"
