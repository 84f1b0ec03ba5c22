#!/usr/bin/env bash
# The house rules, which the build enforces too (each layer's include folder, CMakeLists.txt): each
# layer includes only the layers below it (the device layer only itself; the host only itself and
# the device layer; the screen kit only the device layer; the screens never the shell or the host;
# the shell never an entry point; a back-end header only the back ends, the entry points and the
# tests, tools and benchmarks); no back-end choice (#if on a back end's name) outside the back ends;
# and every source file opens with a line that says what it is for. Argument: the source folder.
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
mapfile -t host < <(files_under '^host/')
mapfile -t kit < <(files_under '^screen_kit/')
mapfile -t screens < <(files_under '^(game|rules|help)/')
mapfile -t shell < <(files_under '^shell/')
mapfile -t notBackEndSide < <(files_under '.' '^(device/backends/|entry/|tests/|tools/|bench/)')
mapfile -t shared < <(files_under '^(device|host|screen_kit|game|rules|help|shell|entry)/' '^device/backends/')

forbid "the device layer includes a layer above it" 'host|shell|screen_kit|game|rules|help|entry' "${device[@]}"
forbid "the host includes a layer above the device layer" 'shell|screen_kit|game|rules|help|entry' "${host[@]}"
forbid "the screen kit includes a layer above it" 'host|shell|game|rules|help|entry' "${kit[@]}"
forbid "a screen includes the shell or the host" 'host|shell|entry' "${screens[@]}"
forbid "the shell includes an entry point" 'entry' "${shell[@]}"
forbid "a back-end header outside the back ends, entry points, tests, tools and benchmarks" 'device/backends' "${notBackEndSide[@]}"

# A back end is chosen by linking it, never by the preprocessor in code the back ends share.
if [ ${#shared[@]} -gt 0 ]; then
  while IFS= read -r hit; do
    echo "a back-end choice outside the back ends: $hit"
    status=1
  done < <(grep -HnE '^[[:space:]]*#[[:space:]]*(if|elif).*(__EMSCRIPTEN__|MIRA_WEB|MIRA_DESKTOP|MIRA_HAVE_DESKTOP)' "${shared[@]}" || true)
fi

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
