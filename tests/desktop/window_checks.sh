# What the desktop window tests share: their checks and tally, the delivered data in a work
# folder, and the colours read at game pixels. Sourced after scripts/lib/xvfb.sh, with `work` and
# `source` set; each test defines `at X Y`, where a game pixel shows on the X screen.
failures=0

check() {  # DESCRIPTION EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then
    echo "ok: $1"
  else
    echo "FAIL: $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

mkdir -p "$work/data"
for name in mira.dat NUM1TO9.PAT NYAN.PAT; do
  if [ -f "$source/data/$name" ]; then cp "$source/data/$name" "$work/data/"; else echo "note: data/$name is missing"; fi
done

# The colours of game pixels in a fresh shot, on one line.
colours() {
  local points=() point
  for point in "$@"; do points+=("$(at "${point%,*}" "${point#*,}")"); done
  shot "$work/now.png"
  pixels "$work/now.png" "${points[@]}" | tr '\n' ' ' | sed 's/ $//'
}

# wait_for_colours SECONDS EXPECTED POINT...: polls the screen; prints what it saw last.
wait_for_colours() {
  local seconds=$1 expected=$2 seen=""
  shift 2
  for _ in $(seq $((seconds * 4))); do
    seen=$(colours "$@")
    [ "$seen" = "$expected" ] && break
    sleep 0.25
  done
  echo "$seen"
}
