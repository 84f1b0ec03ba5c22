// Setting up SDL for a desktop window: its start's hints, and whether a display is there.
#include "device/backends/desktop_sdl_start.h"

#include <cstdlib>
#include <string_view>

namespace device {
namespace {

constexpr char desktopEntryId[] = "io.github.mirateam.mira";  // data/desktop/*.desktop

}  // namespace

void PrepareSdlStart(const std::string& title) {
  // Presenting never blocks the program's loop,
  // and the desktop's screen saver keeps working while the game sits on a menu.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, title.c_str());  // what sound mixers list the beep under
  // The window's class is the desktop entry's id, so that desktops match the two (and its icon).
  setenv("SDL_VIDEO_X11_WMCLASS", desktopEntryId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopEntryId, 0);
  // The game reads key symbols and never text, yet SDL opens an X input method at start-up, and
  // its local one reads and parses the locale's Compose table (half a megabyte, most of the time
  // to the first frame). No input-method server, and an empty table: keys arrive as they are.
  setenv("XMODIFIERS", "@im=none", 1);
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  // Without a session bus, SDL's start has D-Bus launch one for its input-method and screen-saver
  // services, which the game never uses: a fork and exec of dbus-launch, milliseconds before the
  // first frame. An address of no known kind where none is set: D-Bus fails at once instead.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

bool OnADisplay() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") &&
      SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && *display != '\0') {
      SDL_SetError("no X server answers at DISPLAY=%s (is the desktop session running?)", display);
    } else {
      SDL_SetError("there is no display (DISPLAY is not set)");
    }
    return false;
  }
  return true;
}

}  // namespace device
