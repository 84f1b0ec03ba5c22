#!/usr/bin/env bash
# The Debian package: scripts/deb builds it and lintian passes it; its files are in Debian's
# places; unpacked into a throw-away root, /usr/games/mira answers --version and, finding its
# data in that root's /usr/share/mira, draws the credits screen. Run from the source folder.
set -euo pipefail
. "$(dirname "$0")/../support/original_locale.sh"
cd "$(dirname "$0")/../.."
scripts/deb
deb=$(ls build-deb/mira_*.deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dpkg-deb -c "$deb" | awk '{ print $1 " " $6 }' > "$work/contents"
for file in ./usr/games/mira ./usr/share/mira/mira.dat ./usr/share/mira/NUM1TO9.PAT ./usr/share/mira/NYAN.PAT \
  ./usr/share/man/man6/mira.6.gz ./usr/share/man/ja/man6/mira.6.gz ./usr/share/applications/io.github.mirateam.mira.desktop \
  ./usr/share/metainfo/io.github.mirateam.mira.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/io.github.mirateam.mira.svg \
  ./usr/share/icons/hicolor/16x16/apps/io.github.mirateam.mira.png ./usr/share/icons/hicolor/256x256/apps/io.github.mirateam.mira.png \
  ./usr/share/doc/mira/copyright ./usr/share/doc/mira/THIRD-PARTY.md.gz; do
  grep -q " $file\$" "$work/contents" || { echo "not in the package: $file"; cat "$work/contents"; exit 1; }
done
grep -q '^-rwxr-xr-x ./usr/games/mira$' "$work/contents" || { echo "/usr/games/mira is not an executable file"; exit 1; }
if grep -E ' \./usr/(bin|local)/' "$work/contents"; then echo "files outside Debian's places for a game (above)"; exit 1; fi

dpkg -x "$deb" "$work/root"
# The package links the system's C++ runtime, so that its updates reach the game.
readelf -d "$work/root/usr/games/mira" | grep -q 'NEEDED.*libstdc++' || { echo "the packaged program carries its own C++ runtime"; exit 1; }
version=$("$work/root/usr/games/mira" --version)
[ "$version" = "ミラのすうじばこ Ver.$(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')" ] || { echo "--version said: $version"; exit 1; }
mkdir -p "$work/home"
printf 'clock 15:30:00\nwait 2100\nshot credits.png\nend\n' > "$work/credits.script"
(cd "$work" && HOME=$work/home XDG_DATA_HOME= "$work/root/usr/games/mira" --script credits.script)
cmp "$work/credits.png" docs/screenshots/credits.png || { echo "the packaged program drew other credits"; exit 1; }
echo "package: ok"
