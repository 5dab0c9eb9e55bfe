#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that building, testing and running Tervalink need.
# Safe to run again: packages already present are not touched.
#   scripts/install-deps.sh            build and run (Qt, QCustomPlot for the plots, CMake,
#                                      compiler; Carlito, the family of the window's texts,
#                                      which the build embeds, and DejaVu, Qt's own
#                                      fallback)
#   scripts/install-deps.sh --test     also the tools of the test suite (clang, sanitizer
#                                      and fuzzer runtimes, Xvfb for screenshots and for the
#                                      fit of the captions on X11, with xprop to read window
#                                      titles, the GTK platform theme and Cantarell of a
#                                      GNOME desktop, qt5ct and its colour schemes, the KDE
#                                      platform theme with the Breeze style and Noto Sans
#                                      of a Plasma desktop, the validator of the menu
#                                      entries, pdftoppm for the picture of a report's page;
#                                      the Debian packaging tools, lintian and the AppStream
#                                      validator for scripts/check-packages.sh, and Qt's
#                                      translations, which the package tervalink needs)
set -euo pipefail

packages=(qtbase5-dev libqt5serialport5-dev qttools5-dev qttools5-dev-tools
          libqcustomplot-dev cmake g++ make fonts-dejavu-core fonts-crosextra-carlito)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(clang libclang-rt-14-dev xvfb xauth x11-utils qt5-gtk-platformtheme
               fonts-cantarell qt5ct plasma-integration breeze fonts-noto-core procps
               desktop-file-utils poppler-utils dpkg-dev debhelper lintian appstream
               qttranslations5-l10n)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
