#!/usr/bin/env bash
# The record we keep: every commit since the rule was written has a subject of at most 72
# characters (HACKING.md, "Commits"). Older commits are left as they were. Argument: the source
# folder, a git checkout with its history.
set -euo pipefail
cd "$1"
export LANG=C.UTF-8  # a character counts one, whatever its bytes
rule_written=1c1a475de612bc8f0f4ab0898d8f4157c823ad20
git cat-file -e "$rule_written^{commit}" 2>/dev/null ||
  { echo "this checkout lacks the history back to $rule_written (a shallow clone?)"; exit 1; }
long=0
while IFS= read -r line; do
  subject=${line#* }
  if [ "${#subject}" -gt 72 ]; then
    echo "${line%% *}: ${#subject} characters: $subject"
    long=$((long + 1))
  fi
done < <(git log --format='%h %s' "$rule_written..HEAD")
[ "$long" -eq 0 ] || { echo "$long commit subject(s) over 72 characters"; exit 1; }
echo "every commit subject since ${rule_written:0:7} is 72 characters or fewer"
