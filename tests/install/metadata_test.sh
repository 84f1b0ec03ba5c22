#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the manual pages pass their validators without a
# remark (as written and as built: translated, with an action for each language), every place that
# states the version states the same one, and the game has one English name. Arguments: the source
# folder, the build folder.
set -euo pipefail
source_dir=$1
build_dir=$2
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
status=0
fail() { echo "$1"; status=1; }

# desktop-file-validate's hints (two main categories on purpose: Games and Education menus) pass.
output=$(desktop-file-validate "$source_dir"/data/desktop/*.desktop "$build_dir"/*.desktop 2>&1) ||
  fail "desktop-file-validate failed"
if grep -E ': (error|warning):' <<<"$output"; then fail "desktop-file-validate: the lines above"; fi

output=$(appstreamcli validate --pedantic --no-net "$source_dir"/data/desktop/*.metainfo.xml \
  "$build_dir"/*.metainfo.xml 2>&1) ||
  fail "appstreamcli validate failed"
if grep -E '^[EWIP]:' <<<"$output"; then fail "appstreamcli validate --pedantic: the lines above"; fi

# The built entry starts the game in each language of the build.
for code in ja $(cat "$build_dir/po/LINGUAS"); do
  grep -qx "Exec=mira --lang $code" "$build_dir"/*.desktop || fail "the desktop entry has no action for $code"
done

# The manual pages, English and Japanese, as lintian reads them: any message of groff is a fault.
for page in docs/mira.6 docs/ja/mira.6; do
  output=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$source_dir/$page" 2>&1 >/dev/null)
  [ -z "$output" ] || fail "the manual page $page: $output"
done

# One version everywhere: the build, the program's title bar, the metainfo's release, the manual
# page and the Debian changelog.
version=$(sed -n 's/^project(mira VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
grep -q "programVersion = \"Ver\.$version\"" "$source_dir/shell/shell.h" || fail "shell/shell.h says another version than $version"
grep -m1 '<release ' "$source_dir"/data/desktop/*.metainfo.xml | grep -q "version=\"$version\"" ||
  fail "the metainfo's newest release is not $version"
for page in docs/mira.6 docs/ja/mira.6; do
  grep -q "^\.TH MIRA 6 [0-9-]* \"mira $version\"" "$source_dir/$page" || fail "the manual page $page is not of $version"
done
head -1 "$source_dir/debian/changelog" | grep -q "^mira ($version-[0-9]*) " || fail "debian/changelog's newest entry is not $version"
# One English name, the one the title bar shows, wherever the game is named in English.
name="Mira's Numberbox"
grep -q "^msgstr \"$name\"$" "$source_dir/po/en.po" || fail "the title bar's English name is not $name"
for file in data/desktop/io.github.mirateam.mira.desktop data/desktop/io.github.mirateam.mira.metainfo.xml \
  web/manifest.webmanifest README.md docs/mira.6 docs/ja/mira.6 debian/control; do
  grep -qF "$name" "$source_dir/$file" || fail "$file does not name the game $name"
done
others=$(grep -rIoiE --exclude-dir='build*' --exclude-dir=.git --exclude-dir=node_modules \
  "mira.?s number[ _-]?box|number[ _-]box" "$source_dir" | grep -vF ":$name" || true)
[ -z "$others" ] || fail "other English names of the game: $others"
[ "$status" -eq 0 ] && echo "metadata: ok"
exit "$status"
