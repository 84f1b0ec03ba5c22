#!/usr/bin/env bash
# An installed program: files in their usual places, the delivered data found, the player's
# mira.dat kept in the per-user folder. Arguments: the source folder.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DMIRA_TESTS=OFF -DMIRA_BENCH=OFF >/dev/null
cmake --build "$work/build" >/dev/null
cmake --install "$work/build" >/dev/null

for file in bin/mira share/mira/mira.dat share/mira/NUM1TO9.PAT share/mira/NYAN.PAT \
  share/applications/io.github.mirateam.Mira.desktop share/metainfo/io.github.mirateam.Mira.metainfo.xml \
  share/icons/hicolor/48x48/apps/io.github.mirateam.Mira.png share/icons/hicolor/256x256/apps/io.github.mirateam.Mira.png; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/io.github.mirateam.Mira.desktop"
fi

# Mark the installed ranking, so that the copy in the per-user folder shows where it came from.
sed -i 's/^ 100\r$/ 101\r/' "$prefix/share/mira/mira.dat"
home=$work/home
mkdir -p "$home" "$work/elsewhere"
printf 'wait 300\nkey up\nwait 300\nend\n' > "$work/session.script"
(cd "$work/elsewhere" && HOME=$home XDG_DATA_HOME= "$prefix/bin/mira" --script "$work/session.script")
user_file=$home/.local/share/mira/mira.dat
[ -f "$user_file" ] || { echo "the per-user folder was not filled"; exit 1; }
grep -q '^ 101' "$user_file" || { echo "the per-user mira.dat is not the installed one"; exit 1; }
echo "install: ok"
