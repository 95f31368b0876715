#!/usr/bin/env bash
# The one list of Debian packages the project needs, and their installation when missing.
# Usage: scripts/deps.sh   (installs as root; otherwise prints the apt-get line and fails)
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool xclip x11-utils libxdamage-dev
  libxml2-utils w3c-sgml-lib poppler-utils python3 python3-pil python3-lzo lua5.4 liblua5.4-dev sqlite3 locales
  mariadb-server mariadb-client libmariadb-dev
  shared-mime-info
  # outside checks of generated web pages: JavaScript syntax, HTML and CSS parsers
  nodejs python3-html5lib python3-tinycss2 node-jsdom
  # generated web pages end to end: headless Chromium driven through WebDriver
  chromium chromium-driver python3-selenium
  # reading crash dumps back
  lldb
  # a private secret service for the password store's tests, and one that hangs
  gnome-keyring libsecret-tools dbus-daemon dbus-bin libdbus-1-dev
  # the fuzz build: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # libraries
  liblzo2-dev zlib1g-dev libgtk-3-dev libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev
  libcups2-dev libcurl4-openssl-dev libunwind-dev libdw-dev libsecret-1-dev
  # opening documents and addresses
  xdg-utils
  # fonts metric-compatible with Arial, Times New Roman and Courier New
  fonts-liberation
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
