// SDL's X11 atoms asked for in one request. SDL's start interns about forty atoms one at a time,
// each a round trip to the X server (1.6 ms of its 5.5 ms under Xvfb); asked for together as its
// display opens, they are in Xlib's atom cache when SDL asks for them one by one.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <iterator>

namespace {

// The atoms SDL 2 interns as it starts and opens a window (an atom it no longer asks for costs
// nothing but its name on the server, where the desktop's programs have most of them already).
const char* const sdlAtoms[] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_TAKE_FOCUS",
    "WM_NAME",
    "WM_LOCALE_NAME",
    "UTF8_STRING",
    "PRIMARY",
    "STRING",
    "EDID",
    "XKLAVIER_STATE",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_FOCUSED",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_ALLOWED_ACTIONS",
    "_NET_WM_ACTION_FULLSCREEN",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "_NET_WM_ICON",
    "_NET_WM_PING",
    "_NET_WM_PID",
    "_NET_WM_WINDOW_OPACITY",
    "_NET_WM_USER_TIME",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_BYPASS_COMPOSITOR",
    "_NET_ACTIVE_WINDOW",
    "_NET_FRAME_EXTENTS",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WORKAREA",
    "_SDL_WAKEUP",
    "XdndAware",
    "XdndEnter",
    "XdndPosition",
    "XdndStatus",
    "XdndTypeList",
    "XdndActionCopy",
    "XdndDrop",
    "XdndFinished",
    "XdndSelection",
};

}  // namespace

// The program exports this definition (CMakeLists.txt), so SDL's call of XOpenDisplay comes here
// before libX11's. Only the first display, SDL's own, interns them: its second one, for waking
// its event wait, never names an atom.
extern "C" Display* XOpenDisplay(const char* name) {
  using Open = Display* (*)(const char*);
  using InternAtoms = Status (*)(Display*, char**, int, Bool, Atom*);
  static const auto open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
  static const auto intern = reinterpret_cast<InternAtoms>(dlsym(RTLD_NEXT, "XInternAtoms"));
  static bool interned = false;
  if (open == nullptr) return nullptr;
  Display* display = open(name);
  if (display != nullptr && intern != nullptr && !interned) {
    interned = true;
    Atom atoms[std::size(sdlAtoms)];
    intern(display, const_cast<char**>(sdlAtoms), int(std::size(sdlAtoms)), False, atoms);
  }
  return display;
}
