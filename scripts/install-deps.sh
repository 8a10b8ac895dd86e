#!/usr/bin/env bash
# Installs every Debian package the build, the tests, the demo and the benchmarks need.
# Idempotent: does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
  qt6-base-dev libgl-dev fonts-dejavu-core
  libzip-dev zip unzip zlib1g-dev
  libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev
  python3 procps
  xz-utils libicu72 zlib1g libtinfo6  # the Firebird 5 tarball: unpacking it, its server's run time
  xvfb x11-utils  # the window's titles read from a virtual X server
  dpkg-dev adduser lintian systemd  # the Debian package: cpack's dependencies, its checks
  # the status page, its JSON and metrics, systemd's notifications
  qt6-httpserver-dev qt6-websockets-dev nlohmann-json3-dev libsystemd-dev
  # tests that look at the page in a real browser and parse the metrics
  chromium chromium-driver python3-selenium python3-prometheus-client
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
# The server package would start its own service; no service manager runs here, and
# scripts/firebird-start.sh starts the server itself.
echo "firebird3.0-server shared/firebird/enabled boolean false" | $sudo debconf-set-selections 2>/dev/null || true
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
