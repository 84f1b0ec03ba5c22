#!/usr/bin/env bash
# SDL's XOpenDisplay is the program's own (device/backends/desktop_x11_atoms.cpp), which interns
# SDL's atoms in one request: a link that no longer exports it leaves SDL's calls to libX11, and
# the start a round trip per atom slower. The dynamic loader says where each call is bound; no
# display needed.
# Arguments: the mira executable.
set -uo pipefail
mira=$1
bindings=$(LD_BIND_NOW=1 LD_DEBUG=bindings "$mira" --version 2>&1 >/dev/null)
if ! grep -q "libSDL2.* to .*$(basename "$mira") \[0\]: normal symbol \`XOpenDisplay'" <<<"$bindings"; then
  echo "SDL's XOpenDisplay is not the program's:" >&2
  grep "XOpenDisplay" <<<"$bindings" >&2
  exit 1
fi
