# Sourced by the shell tests: the programs they start speak the original's Japanese, whatever the
# machine's locale is (the game follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG). LANG first, so
# that the shell never falls back on a locale the machine may not have.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
