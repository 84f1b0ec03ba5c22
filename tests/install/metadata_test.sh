#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the manual page pass their validators without a
# remark (as written and as built: translated, with an action for each language), and every place
# that states the version states the same one. Arguments: the source folder, the build folder.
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

# The manual page as lintian reads it: any message of groff is a fault.
output=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$source_dir/docs/mira.6" 2>&1 >/dev/null)
[ -z "$output" ] || fail "the manual page: $output"

# One version everywhere: the build, the program's title bar, the metainfo's release, the manual
# page and the Debian changelog.
version=$(sed -n 's/^project(mira VERSION \([0-9.]*\) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
grep -q "programVersion = \"Ver\.$version\"" "$source_dir/shell/shell.h" || fail "shell/shell.h says another version than $version"
grep -m1 '<release ' "$source_dir"/data/desktop/*.metainfo.xml | grep -q "version=\"$version\"" ||
  fail "the metainfo's newest release is not $version"
grep -q "^\.TH MIRA 6 [0-9-]* \"mira $version\"" "$source_dir/docs/mira.6" || fail "the manual page is not of $version"
head -1 "$source_dir/debian/changelog" | grep -q "^mira ($version-[0-9]*) " || fail "debian/changelog's newest entry is not $version"
[ "$status" -eq 0 ] && echo "metadata: ok"
exit "$status"
