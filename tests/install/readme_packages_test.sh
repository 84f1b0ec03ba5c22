#!/usr/bin/env bash
# The README's list of packages to build the game from is the one scripts/play installs: a package
# added to the build's list and not to the README (or the other way) fails here. Arguments: the
# source folder.
set -euo pipefail
source_dir=$1
. "$source_dir/scripts/lib/packages.sh"
readme=$(sed -n 's/^apt-get install -y \(.*\)$/\1/p' "$source_dir/README.md")
[ -n "$readme" ] || { echo "README.md has no 'apt-get install -y' line of the build's packages"; exit 1; }
listed=$(tr ' ' '\n' <<<"$readme" | sort)
wanted=$(printf '%s\n' "${build_packages[@]}" | sort)
if [ "$listed" != "$wanted" ]; then
  echo "README.md's packages differ from scripts/lib/packages.sh's build_packages ('<' README only, '>' build only):"
  diff <(echo "$listed") <(echo "$wanted") | grep '^[<>]'
  exit 1
fi
echo "the README lists the build's ${#build_packages[@]} packages"
