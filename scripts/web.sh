#!/usr/bin/env bash
# The web build: WebAssembly + WebGL2 through Debian's Emscripten, tested in Debian's Chromium.
#
#   scripts/web.sh [serve] [PORT]  installs what is missing, builds, serves on 127.0.0.1:PORT (8431)
#   scripts/web.sh setup           installs what is missing only
#   scripts/web.sh build           installs what is missing and builds (build/web)
#   scripts/web.sh bench [N [FRAMES [MODES]]]  builds, runs the crowd benchmark of N characters in
#                                  Chromium: drawn, headless and gathered (web/bench.mjs)
#   scripts/web.sh test            builds, runs the unit tests under node and the browser tests
#                                  (their screenshot: build/web/artifacts/web_menu.png)
#
# Nothing is downloaded at build time: Emscripten, node-acorn and Chromium are Debian packages,
# Bullet is compiled from Debian's source package, the browser tests' driver comes from npm
# (web/package-lock.json) and drives the system's Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

cache="${TILTCRUSH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tiltcrush}"
bullet_dir="$cache/bullet"
port_default=8431

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

# Bullet's unity files from Debian's source package, kept outside the tree (it is 30 MB of
# sources we never edit). The folder name carries the version, so an upgrade fetches anew.
bullet_source() {
  if [ -f "$bullet_dir/src/btLinearMathAll.cpp" ]; then
    return
  fi
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "web.sh: enabling Debian's source packages (for Bullet's sources)"
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tiltcrush-deb-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  local work="$cache/bullet-fetch"
  rm -rf "$work"
  mkdir -p "$work"
  # apt's download user cannot write into a root's cache: the warning about it is noise.
  (cd "$work" && apt-get source -qq --download-only bullet 2>&1 | grep -v 'unsandboxed' >&2 || true)
  (cd "$work" && dpkg-source -x --no-check ./*.dsc src >/dev/null)
  rm -rf "$bullet_dir"
  mv "$work/src" "$bullet_dir"
  rm -rf "$work"
  test -f "$bullet_dir/src/btLinearMathAll.cpp"
}

setup() {
  bash scripts/setup.sh
  local missing
  missing="$(missing_packages emscripten node-acorn chromium fonttools python3 gzip)"
  if [ -n "$missing" ]; then
    echo "Installing: $missing"
    "${sudo_cmd[@]}" apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends $missing
  fi
  if ! command -v npm >/dev/null; then
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
  fi
  bullet_source
  if [ ! -d web/node_modules/puppeteer-core ]; then
    # The browser is Debian's: Puppeteer downloads none.
    (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
}

build() {
  cmake --preset web -DTILTCRUSH_BULLET_SOURCE="$bullet_dir/src" >/dev/null
  cmake --build --preset web
}

command="${1:-serve}"
case "$command" in
  setup)
    setup
    ;;
  build)
    setup
    build
    ;;
  test)
    setup
    build
    echo "== web unit tests (node)"
    ctest --preset web
    if [ -x /usr/bin/chromium ] && [ -d web/node_modules/puppeteer-core ]; then
      echo "== web browser tests (Chromium)"
      # Bounded: a page that never gets its frames must not hold CI for its whole budget.
      (cd web && TILTCRUSH_WEB_BUILD="$root/build/web" timeout 480 node --test --test-concurrency=1 tests/)
    else
      echo "== web browser tests skipped: no Chromium or no Puppeteer (scripts/web.sh setup installs them)"
    fi
    ;;
  bench)
    setup
    build
    (cd web && TILTCRUSH_WEB_BUILD="$root/build/web" node bench.mjs "${2:-500}" "${3:-600}" "${4:-canvas,headless,gather}")
    ;;
  serve)
    port="${2:-$port_default}"
    setup
    build
    echo "Tiltcrush in the browser: http://127.0.0.1:$port/tiltcrush.html (Ctrl+C stops the server)"
    echo "  options as the query: ?autoplay, ?bench-crowd=500, ?seed=3"
    exec python3 -m http.server --bind 127.0.0.1 "$port" --directory "$root/build/web"
    ;;
  *)
    echo "usage: scripts/web.sh [serve [PORT] | setup | build | test | bench [N]]" >&2
    exit 2
    ;;
esac
