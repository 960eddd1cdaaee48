#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and run dependencies is
# missing. Uses sudo when not run as root. poppler-utils (pdftotext) and
# less give the previewer its text form on a terminal without a display;
# cups-bsd gives the shipped printers their lpr; clang's libFuzzer serves
# the fuzzing step of the tests.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libncurses-dev libgtest-dev libgmock-dev
  tmux util-linux
  texlive-latex-base texlive-latex-recommended texlive-luatex texlive-binaries
  texlive-fonts-recommended lmodern
  xdg-utils poppler-utils less man-db cups-bsd
  clang libclang-rt-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
