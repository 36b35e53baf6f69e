#!/usr/bin/env bash
# Sets up a Debian 12 machine for Seekscape, builds it, and starts the game or runs the tests.
#   ./dev.sh start [game options]   install what is missing, build, start the game
#   ./dev.sh test                   install what is missing, build with sanitizers, run every test
#   ./dev.sh build                  install what is missing and build only
#   ./dev.sh fuzz [SECONDS]         build the parsers' fuzz harnesses with clang, run each SECONDS (60)
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev libzip-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang-14 libclang-rt-14-dev
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
  else
    echo "Seekscape needs these Debian packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

jobs=$(nproc 2>/dev/null || echo 4)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

configure_and_build() {  # folder, sanitize, targets...
  local dir=$1 sanitize=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSEEKSCAPE_WERROR="$werror" -DSEEKSCAPE_SANITIZE="$sanitize" >/dev/null
  cmake --build "$dir" --parallel "$jobs" ${1:+--target "$@"}
}

command=${1:-start}
shift || true
case "$command" in
  start)
    install_missing
    # The game serves its downloadable locations itself, from the build's packed bundles.
    configure_and_build build OFF seekscape content_bundles
    exec ./build/app/seekscape "$@"
    ;;
  build)
    install_missing
    configure_and_build build OFF
    ;;
  test)
    install_missing
    configure_and_build build-test ON
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    ctest --test-dir build-test --output-on-failure --parallel "$jobs"
    ;;
  fuzz)
    install_missing
    exec fuzz/run.sh "${1:-60}"
    ;;
  *)
    echo "usage: ./dev.sh start|test|build|fuzz" >&2
    exit 2
    ;;
esac
