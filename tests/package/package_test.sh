#!/usr/bin/env bash
# Builds the Debian package of this build with CPack into a temporary folder, unpacks it with
# dpkg-deb and checks it as a desktop would meet it: its control data, no maintainer scripts, every
# file at its place, the desktop file and AppStream metadata valid and naming one another, the icon
# in each size, both manual pages rendered by man, and the bash completion offering what
# `orlu-mission --help` lists. Usage: package_test.sh CPACK BUILD_DIR VERSION DESKTOP_FILES_BUILT
# Exit status 77: skipped (a tool is missing, or the build was configured without one).
set -euo pipefail

cpack=$1
build=$2
version=$3
desktop_files_built=$4

readonly APP_ID=io.github.orlu.Orlu
readonly MIME_TYPE=application/x-tie-fighter-mission

missing=()
for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli man bash; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
  echo "not installed: ${missing[*]} (scripts/test and scripts/package install them): skipped"
  exit 77
fi
if [[ $desktop_files_built != yes ]]; then
  echo "the build was configured without help2man or rsvg-convert: skipped"
  exit 77
fi

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orlu-package.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack did not build the package" >&2
  exit 1
fi
shopt -s nullglob
debs=("$scratch"/out/orlu_"$version"_*.deb)
shopt -u nullglob
if ((${#debs[@]} != 1)); then
  ls -l "$scratch/out" >&2
  echo "FAIL: no single orlu_${version}_*.deb" >&2
  exit 1
fi
deb=${debs[0]}

# The control data.
[[ $(dpkg-deb -f "$deb" Package) == orlu ]] || fail "Package is not orlu"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "Version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "Depends names no Qt 6 Widgets: $depends"
[[ -n $(dpkg-deb -f "$deb" Description) ]] || fail "no Description"
dpkg-deb -e "$deb" "$scratch/control"
for script in preinst postinst prerm postrm triggers; do
  [[ ! -e $scratch/control/$script ]] || fail "the package has a maintainer script: $script"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
expected=(
  usr/bin/orlu
  usr/bin/orlu-mission
  usr/share/applications/$APP_ID.desktop
  usr/share/metainfo/$APP_ID.metainfo.xml
  usr/share/mime/packages/orlu-mission.xml
  usr/share/icons/hicolor/scalable/apps/orlu.svg
  usr/share/man/man1/orlu.1.gz
  usr/share/man/man1/orlu-mission.1.gz
  usr/share/bash-completion/completions/orlu-mission
)
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/orlu.png"); done
for file in "${expected[@]}"; do
  [[ -f $root/$file ]] || fail "not in the package: /$file"
done
for program in orlu orlu-mission; do
  [[ -x $root/usr/bin/$program ]] || fail "/usr/bin/$program is not executable"
done

# Each PNG is as wide and as high as its folder says (the width and height follow the signature
# and the IHDR chunk's length and type, as big-endian 32-bit numbers).
for size in "${sizes[@]}"; do
  png=$share/icons/hicolor/${size}x${size}/apps/orlu.png
  [[ -f $png ]] || continue
  read -r -a header <<<"$(od -An -tu1 -N24 "$png" | tr -s ' \n' ' ')"
  width=$(((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]))
  height=$(((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23]))
  ((header[1] == 80 && header[2] == 78 && header[3] == 71)) || fail "${size}x${size}/apps/orlu.png is not a PNG"
  ((width == size && height == size)) || fail "${size}x${size}/apps/orlu.png is ${width}x${height}"
done

# The desktop file and the metainfo are valid and agree with each other and with the MIME type.
desktop=$share/applications/$APP_ID.desktop
metainfo=$share/metainfo/$APP_ID.metainfo.xml
if [[ -f $desktop ]]; then
  if ! report=$(desktop-file-validate "$desktop" 2>&1) || grep -qE 'error|warning' <<<"$report"; then
    fail "desktop-file-validate: $report"
  fi
  grep -qx "Exec=orlu %f" "$desktop" || fail "the desktop file does not start /usr/bin/orlu with a file"
  grep -qx "Icon=orlu" "$desktop" || fail "the desktop file names another icon"
  grep -qx "MimeType=$MIME_TYPE;" "$desktop" || fail "the desktop file does not open $MIME_TYPE"
fi
if [[ -f $metainfo ]]; then
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $report"
  grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $APP_ID.desktop"
  grep -q "<mediatype>$MIME_TYPE</mediatype>" "$metainfo" || fail "the metainfo does not name $MIME_TYPE"
  grep -qE "<release version=\"$version\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$metainfo" ||
    fail "the metainfo has no release $version with its date"
fi
grep -q "type=\"$MIME_TYPE\"" "$share/mime/packages/orlu-mission.xml" || fail "the MIME file defines no $MIME_TYPE"

# Both manual pages render, with what the program says of itself and the hand-written part.
check_page() {
  local program=$1 written=$2 page=$share/man/man1/$1.1.gz text
  [[ -f $page ]] || return 0
  if ! text=$(MANWIDTH=80 man -l "$page" 2>"$scratch/man.err"); then
    fail "man -l $page: $(<"$scratch/man.err")"
    return 0
  fi
  for want in NAME SYNOPSIS DESCRIPTION "$written" "$program $version"; do
    grep -qF -- "$want" <<<"$text" || fail "man $program shows no '$want'"
  done
}
check_page orlu FILES
check_page orlu-mission "EXIT STATUS"

# The completion, in a shell without the bash-completion package, offers the commands and options
# that the packaged orlu-mission --help lists, and mission or JSON files where a command takes one.
completion=$share/bash-completion/completions/orlu-mission
help=$("$root/usr/bin/orlu-mission" --help)
listed=$(awk '/^commands:/ { listing = 1; next } listing && /^  [a-z]/ { print $1 }' <<<"$help" | sort)
[[ -n $listed ]] || fail "orlu-mission --help lists no command"
mkdir -p "$scratch/files/folder"
touch "$scratch/files/"{first.tie,SECOND.TIE,notes.txt,tables.json}
# complete WORDS...: what the completion offers for the last word, sorted, one a line.
complete_words() {
  (cd "$scratch/files" && PATH=$root/usr/bin:$PATH bash --norc --noprofile -c '
    source "$1"
    shift
    function=$(complete -p orlu-mission | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    "$function"
    printf "%s\n" "${COMPREPLY[@]}"' completion "$completion" "$@" | sort)
}
expect_completion() {
  local want=$1 got
  shift
  got=$(complete_words "$@")
  [[ $got == "$want" ]] || fail "completing '$*' offered [${got//$'\n'/ }], not [${want//$'\n'/ }]"
}
if [[ -f $completion ]]; then
  expect_completion "$listed" orlu-mission ""
  expect_completion "$(printf '%s\n' --help --version)" orlu-mission --
  expect_completion "check" orlu-mission ch
  expect_completion "$(printf '%s\n' SECOND.TIE first.tie folder | sort)" orlu-mission dump ""
  expect_completion "$(printf '%s\n' folder tables.json | sort)" orlu-mission apply first.tie ""
  expect_completion "$(printf '%s\n' SECOND.TIE first.tie folder | sort)" orlu-mission check first.tie ""
  expect_completion "--correct" orlu-mission check --c
  expect_completion "" orlu-mission dump first.tie ""
fi

# The packaged programs say the project's version.
for program in orlu orlu-mission; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version)
  [[ $said == "$program $version" ]] || fail "/usr/bin/$program --version said '$said'"
done

((failures == 0)) || exit 1
echo "$(basename "$deb"): every file in place and valid."
