// The desktop keyboard's table: SDL key symbols to the machine's keys, its STOP key and the
// window's keys.
#include "device/backends/desktop_keys.h"

#include "device/extra_glyphs.h"
#include "device/keyboard.h"

namespace device {
namespace {

using Kind = DesktopKey::Kind;

struct KeyRow {
  SDL_Keycode symbol;
  Kind kind;
  std::string_view code = {};
};

// Function keys f1 to f8 give 0 and 59 to 66, as on the machine (the game reads none of them); F9,
// F10 and F11 are the window's, and F12 is nobody's: a slip from F11 must not throw a game away.
// The STOP key is Pause (Break with Ctrl held is the same key) and Ctrl+C, the break key of BASIC
// machines.
constexpr KeyRow keyTable[] = {
    {SDLK_RETURN, Kind::typed, key::returnKey},
    {SDLK_KP_ENTER, Kind::typed, key::returnKey},
    {SDLK_ESCAPE, Kind::typed, key::escape},
    {SDLK_RIGHT, Kind::typed, key::right},
    {SDLK_LEFT, Kind::typed, key::left},
    {SDLK_UP, Kind::typed, key::up},
    {SDLK_DOWN, Kind::typed, key::down},
    {SDLK_INSERT, Kind::typed, key::insert},
    {SDLK_DELETE, Kind::typed, key::del},
    {SDLK_HOME, Kind::typed, key::home},
    {SDLK_TAB, Kind::typed, key::tab},
    {SDLK_BACKSPACE, Kind::typed, key::backspace},
    {SDLK_F1, Kind::typed, {"\0\x3b", 2}},
    {SDLK_F2, Kind::typed, {"\0\x3c", 2}},
    {SDLK_F3, Kind::typed, {"\0\x3d", 2}},
    {SDLK_F4, Kind::typed, {"\0\x3e", 2}},
    {SDLK_F5, Kind::typed, {"\0\x3f", 2}},
    {SDLK_F6, Kind::typed, {"\0\x40", 2}},
    {SDLK_F7, Kind::typed, {"\0\x41", 2}},
    {SDLK_F8, Kind::typed, {"\0\x42", 2}},
    {SDLK_F9, Kind::mute},
    {SDLK_F10, Kind::screenshot},
    {SDLK_F11, Kind::fullscreen},
    {SDLK_PAUSE, Kind::stop},
};

constexpr KeyRow shiftTable[] = {
    {SDLK_TAB, Kind::typed, key::backTab},
};

constexpr KeyRow controlTable[] = {
    {SDLK_c, Kind::stop},
};

// With Alt held: Alt+Enter is fullscreen and Alt+F4 quits, as elsewhere on a desktop.
constexpr KeyRow altTable[] = {
    {SDLK_RETURN, Kind::fullscreen},
    {SDLK_KP_ENTER, Kind::fullscreen},
    {SDLK_F4, Kind::quit},
};

// The row of the table for the key, if it has one.
template <std::size_t size>
const KeyRow* RowOf(const KeyRow (&table)[size], SDL_Keycode symbol) {
  for (const KeyRow& row : table)
    if (row.symbol == symbol) return &row;
  return nullptr;
}

}  // namespace

DesktopKey KeyMeaning(SDL_Keycode symbol, SDL_Keymod modifiers, bool textInput) {
  const KeyRow* row = nullptr;
  if ((modifiers & KMOD_ALT) != 0) row = RowOf(altTable, symbol);
  if (row == nullptr && (modifiers & KMOD_CTRL) != 0) row = RowOf(controlTable, symbol);
  if (row == nullptr && (modifiers & KMOD_SHIFT) != 0) row = RowOf(shiftTable, symbol);
  if (row == nullptr) row = RowOf(keyTable, symbol);
  if (row != nullptr) return {row->kind, std::string(row->code)};
  if (symbol >= SDLK_SPACE && symbol <= SDLK_z && !textInput)
    return {Kind::typed, std::string(1, static_cast<char>(symbol))};
  return {};
}

std::string PrintableText(std::string_view text) { return extra_glyphs::TypedLetters(text); }

}  // namespace device
