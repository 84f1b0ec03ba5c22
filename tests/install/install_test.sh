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
[ "$(ls -A "$home/.local/share/mira")" = mira.dat ] || { echo "the per-user folder got more than mira.dat"; exit 1; }

# With no per-user folder (HOME unset) the installed data is played from but never written, by
# root neither: the save fails with the write-protected dialog, and the terminal says why.
cp "$prefix/share/mira/mira.dat" "$work/installed.dat"
printf 'wait 300\nkey space\nwait 500\nclick 300 162\nwait 100\nclick 448 280\nwait 100\nclick 472 360\nwait 100\ntext saved.txt\nend\n' \
  > "$work/save.script"
(cd "$work/elsewhere" && env -u HOME -u XDG_DATA_HOME "$prefix/bin/mira" --script "$work/save.script" 2>"$work/stderr.txt")
grep -q "HOME is not set.*$prefix/share/mira" "$work/stderr.txt" || { echo "the terminal did not say: $(cat "$work/stderr.txt")"; exit 1; }
grep -q '書き込み禁止です' "$work/elsewhere/saved.txt" || { echo "the save did not fail as write-protected"; exit 1; }
cmp -s "$prefix/share/mira/mira.dat" "$work/installed.dat" || { echo "the installed mira.dat was written"; exit 1; }
[ "$(LC_ALL=C ls -A "$prefix/share/mira" | tr '\n' ' ')" = "NUM1TO9.PAT NYAN.PAT mira.dat " ] || { echo "files appeared in the installed data"; exit 1; }
echo "install: ok"
