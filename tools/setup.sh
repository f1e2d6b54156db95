#!/usr/bin/env bash
# One-step set-up on Debian 12: installs what is missing, builds, then runs the
# program ("run"), every test ("test") or the season benchmark ("bench N").
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}
# An unknown mode is refused before anything is installed or built.
case "$mode" in
  run|test|bench) ;;
  *) echo "uso: tools/setup.sh run|test|bench [N]" >&2; exit 2 ;;
esac

pkgs=(g++ clang lld cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev
      qpdf poppler-utils xvfb xauth fonts-dejavu-core qt6-tools-dev libqt6opengl6-dev sqlite3
      qt6-translations-l10n openbox xdotool x11-utils imagemagick locales
      libsm-dev libx11-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

builddir=${QUB_BUILD_DIR:-build}

# Compiled with clang: on the two processors of a build machine it builds the program and its
# tests in less than half the time g++ takes (its precompiled headers are read only as far as
# a file uses them); g++ builds the same sources (configure a folder of your own).
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$builddir" --parallel "$(nproc)"

case "$mode" in
  run)
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec xvfb-run -a "$builddir/bin/qub2026" "${@:2}"
    fi
    exec "$builddir/bin/qub2026" "${@:2}"
    ;;
  test)
    # How many test programs run side by side, fitted to what other work leaves of the
    # processors this command may use (nproc: all of the machine's, or those a taskset or a
    # container gives it): three on each processor found idle (many of them spend their time
    # waiting for another program's lock on a database or for a real display, not on the
    # processor), one on each that other work keeps busy (tools/programmi-di-prova.sh). How
    # busy each is, is measured over one second now that the build is over (the load average
    # of the last minute would count the build itself). QUB_TEST_PARALLELO=N runs N.
    paralleli=${QUB_TEST_PARALLELO:-$(tools/programmi-di-prova.sh)}
    cd "$builddir"
    echo "Test: $paralleli programmi alla volta su $(nproc) processori" >&2
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$paralleli"
    ;;
  bench)
    # The season benchmark: a new season of N declarations (10000 by default) in
    # $QUB_BENCH_DIR (default: <build>/bench), its table on the screen and its JSON beside it.
    n=${2:-10000}
    dir=${QUB_BENCH_DIR:-$builddir/bench}
    mkdir -p "$dir"
    exec "$builddir/bin/qubtool" bench --db "$dir/stagione-$n-$(date +%Y%m%d-%H%M%S).db" --n "$n"
    ;;
esac
