# What a desktop benchmark run shares, sourced with `source` set (the source folder): the X tools,
# a work folder removed at the end with the X session, the settings the game keeps (window place,
# fullscreen, sound) kept in it for this run, the delivered data in $work/data, and `median`.
. "$source/scripts/lib/xvfb.sh"
require_x_tools

work=$(mktemp -d)
export XDG_CONFIG_HOME="$work/config"
trap 'stop_x_session; rm -rf "$work"' EXIT
mkdir -p "$work/data"
for name in mira.dat NUM1TO9.PAT NYAN.PAT; do
  [ -f "$source/data/$name" ] && cp "$source/data/$name" "$work/data/"
done

# The median of the numbers on standard input, one a line; "none" for none.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "none"; else print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
