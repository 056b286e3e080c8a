#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when any is missing.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev libxkbcommon-dev fonts-wqy-microhei)
# Qt's own dialogs and buttons in Chinese (qtbase_zh_CN.qm).
packages+=(qt6-translations-l10n)
# The fuzz targets' regression run: clang with libFuzzer and the sanitizers' runtime.
packages+=(clang libclang-rt-14-dev)
# OpenCC's dictionaries, so the tests check the committed conversion pairs against them.
packages+=(opencc libopencc-data)
# glibc's locale sources, from which the build makes a comma-decimal locale for the tests.
packages+=(locales)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
