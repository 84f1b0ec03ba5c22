#!/usr/bin/env bash
# An installed program: files in their usual places, the delivered data found beside the program
# wherever the prefix was set or moved, no source path in the binary, the player's mira.dat kept
# in the per-user folder. Arguments: the source folder.
set -euo pipefail
. "$(dirname "$0")/../support/original_locale.sh"
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Configured for /usr/local, installed elsewhere with --prefix at the install step.
cmake -S "$source_dir" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX=/usr/local \
  -DMIRA_TESTS=OFF -DMIRA_BENCH=OFF >/dev/null
cmake --build "$work/build" >/dev/null
cmake --install "$work/build" --prefix "$work/p2" >/dev/null

for file in bin/mira share/mira/mira.dat share/mira/NUM1TO9.PAT share/mira/NYAN.PAT share/man/man6/mira.6 share/man/ja/man6/mira.6 \
  share/applications/io.github.mirateam.mira.desktop share/metainfo/io.github.mirateam.mira.metainfo.xml \
  share/icons/hicolor/scalable/apps/io.github.mirateam.mira.svg; do
  [ -f "$work/p2/$file" ] || { echo "not installed: $file"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
  [ -f "$work/p2/share/icons/hicolor/${size}x$size/apps/io.github.mirateam.mira.png" ] || { echo "no $size px icon"; exit 1; }
done
[ -z "$(ls -A "$work/p2/bin" | grep -v '^mira$')" ] || { echo "more than the program in bin/: $(ls "$work/p2/bin")"; exit 1; }
if strings "$work/p2/bin/mira" | grep -F "$source_dir"; then
  echo "the installed program holds paths of the source tree (above)"
  exit 1
fi

# The prefix moved: the program still finds its data beside it and draws the credits screen, the
# cat and the digits from the installed pictures, exactly as the README's screenshot shows it.
mv "$work/p2" "$work/moved"
mkdir -p "$work/home" "$work/elsewhere"
printf 'clock 15:30:00\nwait 2100\nshot credits.png\nend\n' > "$work/credits.script"
(cd "$work/elsewhere" && HOME=$work/home XDG_DATA_HOME= "$work/moved/bin/mira" --script "$work/credits.script")
cmp "$work/elsewhere/credits.png" "$source_dir/docs/screenshots/credits.png" || { echo "the moved program drew other credits"; exit 1; }
[ -f "$work/home/.local/share/mira/mira.dat" ] || { echo "the moved program did not fill the per-user folder"; exit 1; }
"$work/moved/bin/mira" --help --lang en | grep -qF "the delivered data:     $work/moved/share/mira" ||
  { echo "--help does not name the moved data: $("$work/moved/bin/mira" --help --lang en | tail -2)"; exit 1; }

# Configured with the prefix instead: the same build, installed where it was configured for.
prefix=$work/prefix
cmake -S "$source_dir" -B "$work/build" -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work/build" >/dev/null
cmake --install "$work/build" >/dev/null
[ -x "$prefix/bin/mira" ] && [ -f "$prefix/share/mira/mira.dat" ] || { echo "nothing installed in the configured prefix"; exit 1; }
rm -rf "$work/home" "$work/elsewhere"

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
