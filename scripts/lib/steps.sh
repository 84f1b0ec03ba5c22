# Runs a script's steps one after another, each whatever became of the others, and ends with a
# table of them. Source it; then run_step / skip_step, and finish with print_summary.

step_rows=()
step_failed=0
declare -A step_result=()

# record_step NAME RESULT SECONDS NOTE
record_step() {
  step_result[$1]=$2
  step_rows+=("$(printf '%-48s %-8s %6ss  %s' "$1" "$2" "$3" "$4")")
  [ "$2" != failed ] || step_failed=1
}

# run_step NAME COMMAND...: runs the command, its output shown as it comes, and records the step.
# A command may leave a note for the table (skipped tests, say) in the file "$step_note".
run_step() {
  local name=$1 start=$SECONDS status=0
  shift
  step_note=$(mktemp)
  echo
  echo "== $name"
  "$@" || status=$?
  local note
  note=$(cat "$step_note")
  rm -f "$step_note"
  if [ "$status" -eq 0 ]; then
    record_step "$name" passed $((SECONDS - start)) "$note"
  else
    record_step "$name" failed $((SECONDS - start)) "status $status${note:+; $note}"
  fi
}

# skip_step NAME REASON
skip_step() {
  echo
  echo "== $1: skipped ($2)"
  record_step "$1" skipped 0 "$2"
}

# passed NAME: whether that step ran and passed.
passed() { [ "${step_result[$1]:-}" = passed ]; }

# run_ctest BUILD_FOLDER [ENV=VALUE...]: the folder's tests; the tests that did not run, with the
# reason each gave, go into the step's note and are listed under the table. A test may skip only
# for what a machine cannot be given (root, user namespaces); one that skipped for anything else,
# a tool not installed say, fails the step as a failed test would.
run_ctest() {
  local build=$1 status=0
  shift
  local log="$build/Testing/ctest-output.log"
  mkdir -p "$build/Testing"
  env "$@" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --output-log "$log" || status=$?
  local skipped
  skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
  if [ -n "$skipped" ]; then
    echo "$(echo "$skipped" | wc -l) tests skipped: $(echo "$skipped" | tr '\n' ' ')" >"$step_note"
    local reason
    while IFS= read -r test; do
      reason=$(skip_reason "$build" "$test")
      skipped_reasons+=("$build: $test: $reason")
      if ! allowed_skip "$reason"; then
        echo "$test was skipped, and it must run here: $reason"
        [ "$status" -ne 0 ] || status=1
      fi
    done <<<"$skipped"
  fi
  return $status
}

# allowed_skip REASON: whether a skip is for what this machine cannot be given.
allowed_skip() { [[ $1 == *root* || $1 == *"user namespace"* ]]; }
skipped_reasons=()

# skip_reason BUILD_FOLDER TEST: the line a skipped test gave as its reason (ctest keeps every
# test's output in Testing/Temporary/LastTest.log).
skip_reason() {
  awk -v test="$2" '
    / Testing: / { current = substr($0, index($0, " Testing: ") + 10) }
    current == test && /: Skipped$/ { getline; print; exit }
    current == test && /^SKIP: / { print substr($0, 7); exit }' "$1/Testing/Temporary/LastTest.log"
}

print_summary() {
  echo
  echo "== Summary"
  printf '%-48s %-8s %7s  %s\n' step result time note
  printf '%s\n' "${step_rows[@]}"
  if [ ${#skipped_reasons[@]} -gt 0 ]; then
    echo
    echo "Tests that did not run:"
    printf '  %s\n' "${skipped_reasons[@]}"
  fi
  return $step_failed
}
