#!/usr/bin/env bash
# The house rules a compiler does not check: each layer includes only the layers below it (the
# device layer only itself; the screen kit only the device layer; the screens never the shell;
# a back-end header only the back ends, main() and the tests, tools and benchmarks), and every
# source file opens with a line that says what it is for. Argument: the source folder.
set -euo pipefail
cd "$1"
status=0

# Tracked and new files alike, so a file not yet added is checked too.
mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' 2>/dev/null ||
  find shell screen_kit device game rules help tools tests bench web -name '*.cpp' -o -name '*.h')

# Reports every include of a header under one of the folders in PATTERN by the given files.
forbid() {
  local rule=$1 pattern=$2
  shift 2
  [ $# -gt 0 ] || return 0
  while IFS= read -r hit; do
    echo "$rule: $hit"
    status=1
  done < <(grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($pattern)/" "$@" || true)
}

# The sources whose path matches the extended regex $1, less those that match $2.
files_under() {
  printf '%s\n' "${sources[@]}" | grep -E "$1" | grep -vE "${2:-^$}" || true
}

mapfile -t device < <(files_under '^device/' '^device/backends/')
mapfile -t kit < <(files_under '^screen_kit/')
mapfile -t screens < <(files_under '^(game|rules|help)/')
mapfile -t notBackEndSide < <(files_under '.' '^(device/backends/|shell/main\.cpp$|tests/|tools/|bench/)')

forbid "the device layer includes a layer above it" 'shell|screen_kit|game|rules|help' "${device[@]}"
forbid "the screen kit includes a layer above it" 'shell|game|rules|help' "${kit[@]}"
forbid "a screen includes the shell" 'shell' "${screens[@]}"
forbid "a back-end header outside the back ends, main(), tests, tools and benchmarks" 'device/backends' "${notBackEndSide[@]}"

for file in $(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' '*.mjs' '*.js' 2>/dev/null ||
  find shell screen_kit device game rules help tools tests bench web -name '*.cpp' -o -name '*.h'); do
  first=$(head -n 1 "$file")
  case "$first" in
    "// "?*) ;;
    *) echo "$file: the first line does not say what the file is for"; status=1 ;;
  esac
done
[ $status -eq 0 ] && echo "layers and file headers: ok"
exit $status
