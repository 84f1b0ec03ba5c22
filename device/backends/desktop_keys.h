// What each key of a desktop keyboard is to the game: a machine key, its STOP key or a window key.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL_keycode.h>

#include <string>
#include <string_view>

namespace device {

struct DesktopKey {
  enum class Kind {
    none,   // a key the machine lacks: ignored
    typed,  // a key the machine has: code is what ReadKey returns for it
    stop,   // the machine's STOP key
    mute,   // the window's own keys: the beep off and on,
    fullscreen,
    screenshot,
    quit,
  };
  Kind kind = Kind::none;
  std::string code;
};

// The meaning of a key pressed with the modifier keys held. Printable keys give the ASCII byte of
// their key symbol (unshifted), so an input method never takes the space key or the letters
// from the game; while text input is on they give nothing, as their text comes from the text
// events (PrintableText).
DesktopKey KeyMeaning(SDL_Keycode symbol, SDL_Keymod modifiers, bool textInput);

// What the machine's keyboard could type of a text event's UTF-8 text: its printable ASCII
// characters and the language's own letters, each one key; the rest is dropped.
std::string PrintableText(std::string_view text);

}  // namespace device
