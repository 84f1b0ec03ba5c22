# shellcheck shell=bash disable=SC2034  # names for the scripts that source it
# The programs the desktop figures are set beside, when installed (Debian packages gcompris-qt,
# quadrapassel, dosbox; bench/all.sh leaves them out when they are not). Sourced.
peer_names=(gcompris quadrapassel dosbox)

# peer NAME: whether it is installed; sets peer_command (an array) and peer_class (its window's).
peer() {
  case $1 in
    gcompris) peer_command=(gcompris-qt) peer_class=gcompris-qt ;;
    quadrapassel) peer_command=(quadrapassel) peer_class=quadrapassel ;;
    dosbox) peer_command=(dosbox) peer_class=dosbox ;;
    *) return 1 ;;
  esac
  peer_command[0]=$(PATH="$PATH:/usr/games" command -v "${peer_command[0]}") || return 1
}

# peer_home: the peers' settings in the run's work folder. A peer's first start writes them
# (GCompris shows a welcome, DOSBox its configuration): the measured starts are later ones. GTK
# keeps its settings in memory, as no settings service runs here. (Quadrapassel ends with a
# segmentation fault on any key under Xvfb: its game is started with a click.)
peer_home() {
  export HOME="$work/home" GSETTINGS_BACKEND=memory
  mkdir -p "$HOME"
}
