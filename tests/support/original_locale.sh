# Sourced by the shell tests: the programs they start speak the original's Japanese, whatever the
# machine's locale is (the game follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG).
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
