#!/usr/bin/env bash
# Installs what is missing, builds the program optimised and starts it.
# A start with nothing changed goes straight to the program: the package check
# runs again only when the package list changed since it last passed, and
# CMake configures only a new build folder (the build re-configures by itself
# when a CMakeLists.txt changed).
# CMAKE_BUILD_PARALLEL_LEVEL=N caps the build at N jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
build=build/run
stamp="$build/packages-checked"
packages="$(sha256sum scripts/install-deps.sh | cut -d' ' -f1)"
if [ "$(cat "$stamp" 2>/dev/null)" != "$packages" ]; then
  bash scripts/install-deps.sh
  mkdir -p "$build"
  echo "$packages" > "$stamp"
fi
if [ ! -f "$build/CMakeCache.txt" ] || { [ ! -f "$build/Makefile" ] && [ ! -f "$build/build.ninja" ]; }; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
fi
cmake --build "$build" --target Larchwell1095 -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
exec "$build/bin/Larchwell1095" "$@"
