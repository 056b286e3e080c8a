#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it: ./run.sh [file]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target TVLResEditor
exec ./build/TVLResEditor "$@"
