// What each key of the page's keyboard is to the game: a machine key, its STOP key or the
// browser's own.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <string>
#include <string_view>

namespace device {

struct WebKey {
  enum class Kind {
    browsers,  // not the machine's: the browser keeps it (F5 reloads, Ctrl+R, Alt+Left)
    typed,     // a key the machine has: code is what ReadKey returns for it
    stop,      // the machine's STOP key
  };
  Kind kind = Kind::browsers;
  std::string code;
};

struct HeldModifiers {
  bool shift = false, control = false, alt = false, meta = false;
};

// The meaning of a key by the browser's name for it (KeyboardEvent.key) with the modifier keys
// held. A printable key gives the character the browser names, so Shift+1 is "!"; a letter of
// the language's own, its byte.
WebKey WebKeyMeaning(std::string_view name, HeldModifiers held);

}  // namespace device
