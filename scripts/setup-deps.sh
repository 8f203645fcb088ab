#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the desktop display need,
# asking apt only for what is missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config make libsqlite3-dev libpq-dev postgresql
          libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev fonts-dejavu-core xdg-utils
          libcairo2-dev libpango1.0-dev
          libpoppler-qt6-dev poppler-utils libcups2-dev libxlsxwriter-dev libcurl4-openssl-dev
          python3-aiosmtpd openssl unzip)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
