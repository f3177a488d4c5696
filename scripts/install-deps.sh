#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, run and test.
# Does nothing when all of them are present; uses sudo when not root.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ lld pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-5compat-dev qt6-tools-dev qt6-tools-dev-tools libgl-dev
  libquazip1-qt6-dev libonig-dev libcapstone-dev
  libastyle-dev libtidy-dev libpugixml-dev rapidjson-dev libffi-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14
  clang-16 libclang-rt-16-dev # the sanitizer build's compiler (make test)
  llvm-16 # its runtime symbolizes reports with llvm-symbolizer-16, without which no leak suppression matches
  xvfb xauth xdotool imagemagick fonts-dejavu-core
  libxcb1-dev # the real-window tests read the screen over X themselves
  poppler-utils
  qt6-svg-dev breeze-icon-theme
  capstone-tool binutils
  assistant-qt6
  binutils srecord sharutils xxd python3 openssl
  zlib1g-dev libssl-dev
  libxml2-utils # xmllint, the workspace reader benchmark's peer
  astyle tidy jq # the beautify engines' peers in the tests and the benchmark
  pkexec        # the restarts with administrator rights
  desktop-file-utils xdg-utils shared-mime-info
)

# The grammar build fetches its pinned packages with npm; any npm on the PATH will do.
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
