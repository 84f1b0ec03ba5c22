#!/bin/sh
# Re-makes the scenario tests' golden files (tests/scenario/golden/) from the program as it is
# now. Run it by hand after a deliberate change of what a screen shows, then read the diff
# before committing it. The tests themselves only ever read the goldens.
#   tests/scenario/update_goldens.sh [BUILD_DIR]    (default: build)
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-$source_dir/build}
cmake --build "$build_dir" --target scenario_tests mira
MIRA_UPDATE_GOLDENS=1 "$build_dir/tests/scenario_tests" --gtest_filter='HowToPlay.PagesTurnOneTwoThreeOneAndCoverThePageBefore'
git -C "$source_dir" status --short -- tests/scenario/golden
git -C "$source_dir" diff --stat -- tests/scenario/golden
