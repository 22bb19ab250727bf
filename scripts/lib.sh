# Shell functions shared by scripts/test, scripts/run and scripts/bench: the checkout's root, the
# Debian packages the build and the tests need, and the configure step. Sourced, never run.

ORLU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Everything the build, the tests (git for the test of missions in a git repository), the sanitizer
# and fuzzing builds, the benchmark and the editor's smoke test (which starts its own X server) need
# on Debian 12.
ORLU_PACKAGES=(
  cmake ninja-build g++
  qt6-base-dev libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev
  clang libclang-rt-14-dev clang-format
  xvfb xdotool xauth
  git
)

# What the Debian package (scripts/package) and its test need besides: CPack's DEB generator with
# dpkg-shlibdeps, the desktop file and AppStream validators, the manual page generator and viewer,
# and the SVG rasterizer that makes the icon sizes.
ORLU_PACKAGE_TOOLS=(
  dpkg-dev desktop-file-utils appstream help2man man-db librsvg2-bin
)

orlu_say() { printf '\n==> %s\n' "$*"; }

orlu_die() {
  printf 'error: %s\n' "$*" >&2
  exit 1
}

# Prints the given packages that are not fully installed, one a line.
orlu_missing_packages() {
  local package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || printf '%s\n' "$package"
  done
}

# Installs whatever of ORLU_PACKAGES (and of any extra packages named) is missing. Does nothing,
# and needs no network or root, when everything is installed.
orlu_install_packages() {
  command -v dpkg-query >/dev/null || orlu_die "dpkg-query not found: these scripts expect Debian 12"
  local -a missing
  mapfile -t missing < <(orlu_missing_packages "${ORLU_PACKAGES[@]}" "$@")
  ((${#missing[@]} > 0)) || return 0

  local -a as_root=()
  if ((EUID != 0)); then
    command -v sudo >/dev/null || orlu_die "missing packages (${missing[*]}) and neither root nor sudo"
    # Without a terminal sudo cannot ask for a password; fail at once instead of waiting.
    if [[ -t 0 ]]; then as_root=(sudo); else as_root=(sudo -n); fi
  fi
  orlu_say "Installing missing Debian packages: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# orlu_configure DIR [CMAKE ARGS...]: configures the checkout into DIR (relative to the root) with
# Ninja. Run every time: CMake only picks up newly added source folders when it configures.
orlu_configure() {
  local dir=$1
  shift
  cmake -S "$ORLU_ROOT" -B "$ORLU_ROOT/$dir" -G Ninja "$@"
}

# The options of the full build in build/, spelled out so that a cache left by an earlier
# configure with other options cannot change what is built.
ORLU_FULL_BUILD=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLU_BUILD_UI=ON -DORLU_BUILD_TESTS=ON
  -DORLU_BUILD_BENCH=ON -DORLU_SANITIZE=OFF -DORLU_BUILD_FUZZ=OFF)

# orlu_has_target DIR TARGET: whether the build in DIR defines TARGET. (grep reads all of ninja's
# output, so that under pipefail an early exit cannot fail ninja with SIGPIPE.)
orlu_has_target() {
  ninja -C "$ORLU_ROOT/$1" -t targets all 2>/dev/null | grep -F -x -e "$2: phony" >/dev/null
}

# orlu_check_format: every C++ file git tracks is as the tree's .clang-format lays it out. Prints
# the files that are not and fails; `clang-format -i FILE` mends one.
orlu_check_format() {
  local -a files unformatted=()
  mapfile -t files < <(git -C "$ORLU_ROOT" ls-files -- '*.cpp' '*.h')
  local file
  for file in "${files[@]}"; do
    clang-format --dry-run --Werror "$ORLU_ROOT/$file" >/dev/null 2>&1 || unformatted+=("$file")
  done
  if ((${#unformatted[@]} > 0)); then
    printf 'Not formatted as .clang-format says (run clang-format -i on them):\n' >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    return 1
  fi
  echo "${#files[@]} C++ files formatted as .clang-format says."
}
