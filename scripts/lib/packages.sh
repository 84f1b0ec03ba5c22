# Installs the Debian packages given as arguments when any of them is missing
# (through apt-get as root, else with sudo). Without either, says what to run as root and fails.
need_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These Debian packages are missing and there is no sudo here; run this as root, then try again:" >&2
      echo "  apt-get install ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing Debian packages: ${missing[*]}"
  "${sudo[@]}" apt-get update -q || true
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What every build needs.
build_packages=(cmake g++ ninja-build pkg-config libsdl2-dev unifont xfonts-shinonome zlib1g-dev libpng-dev gettext)

# What scripts/deb needs besides: the Debian tools, and the Build-Depends of debian/control.
deb_packages=(build-essential dpkg-dev debhelper lintian "${build_packages[@]}" pkgconf)
