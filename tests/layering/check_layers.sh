#!/usr/bin/env bash
# The house rules a compiler does not check: the program above the device layer never includes a
# back-end header (only main() picks the back end), and every source file opens with a line that
# says what it is for. Argument: the source folder.
set -euo pipefail
cd "$1"
status=0
while IFS= read -r hit; do
  echo "a back-end header above the device layer: $hit"
  status=1
done < <(grep -n '#include "device/backends/' shell/*.cpp shell/*.h game/* rules/* help/* | grep -v '^shell/main\.cpp:')
for file in $(git ls-files '*.cpp' '*.h' '*.mjs' '*.js' 2>/dev/null || find shell device game rules help tools tests bench web -name '*.cpp' -o -name '*.h'); do
  first=$(head -n 1 "$file")
  case "$first" in
    "// "?*) ;;
    *) echo "$file: the first line does not say what the file is for"; status=1 ;;
  esac
done
[ $status -eq 0 ] && echo "layers and file headers: ok"
exit $status
