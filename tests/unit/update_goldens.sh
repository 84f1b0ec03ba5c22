#!/bin/sh
# Re-makes the unit tests' recordings of what is presented when (tests/unit/golden/) from the
# program as it is now. Run it by hand only before a deliberate change of what a player sees,
# then read the diff before committing it. The tests themselves only ever read the recordings.
#   tests/unit/update_goldens.sh [BUILD_DIR]    (default: build)
set -eu
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-$source_dir/build}
cmake --build "$build_dir" --target unit_tests
MIRA_UPDATE_GOLDENS=1 "$build_dir/tests/unit_tests" --gtest_filter='PresentedFramesTest.*'
git -C "$source_dir" status --short -- tests/unit/golden
git -C "$source_dir" diff --stat -- tests/unit/golden
