// The desktop keyboard's table: which SDL keys reach the game as which codes, and which are the window's.
#include "device/backends/desktop_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = device::DesktopKey::Kind;

std::string Special(int code) { return std::string{'\0', static_cast<char>(code)}; }

TEST(DesktopKeys, EachKeyMeansWhatTheMachineOrTheWindowMakesOfIt) {
  const struct {
    SDL_Keycode symbol;
    bool alt;
    Kind kind;
    std::string code;
  } cases[] = {
      {SDLK_LEFT, false, Kind::typed, Special(75)},   {SDLK_RIGHT, false, Kind::typed, Special(77)},
      {SDLK_UP, false, Kind::typed, Special(72)},     {SDLK_DOWN, false, Kind::typed, Special(80)},
      {SDLK_SPACE, false, Kind::typed, " "},          {SDLK_ESCAPE, false, Kind::typed, "\x1b"},
      {SDLK_RETURN, false, Kind::typed, "\r"},        {SDLK_KP_ENTER, false, Kind::typed, "\r"},
      {SDLK_INSERT, false, Kind::typed, Special(82)}, {SDLK_DELETE, false, Kind::typed, Special(83)},
      {SDLK_HOME, false, Kind::typed, Special(71)},   {SDLK_F1, false, Kind::typed, Special(59)},
      {SDLK_F2, false, Kind::typed, Special(60)},     {SDLK_F3, false, Kind::typed, Special(61)},
      {SDLK_F4, false, Kind::typed, Special(62)},     {SDLK_F5, false, Kind::typed, Special(63)},
      {SDLK_F6, false, Kind::typed, Special(64)},     {SDLK_F7, false, Kind::typed, Special(65)},
      {SDLK_F8, false, Kind::typed, Special(66)},     {SDLK_F9, false, Kind::typed, Special(67)},
      {SDLK_a, false, Kind::typed, "a"},              {SDLK_z, false, Kind::typed, "z"},
      {SDLK_0, false, Kind::typed, "0"},              {SDLK_MINUS, false, Kind::typed, "-"},
      {SDLK_a, true, Kind::typed, "a"},               {SDLK_SPACE, true, Kind::typed, " "},
      {SDLK_F12, false, Kind::stop, ""},              {SDLK_PAUSE, false, Kind::stop, ""},
      {SDLK_F12, true, Kind::stop, ""},               {SDLK_F10, false, Kind::screenshot, ""},
      {SDLK_F11, false, Kind::fullscreen, ""},        {SDLK_RETURN, true, Kind::fullscreen, ""},
      {SDLK_KP_ENTER, true, Kind::fullscreen, ""},    {SDLK_F4, true, Kind::quit, ""},
      {SDLK_END, false, Kind::none, ""},              {SDLK_LGUI, false, Kind::none, ""},
      {SDLK_PRINTSCREEN, false, Kind::none, ""},      {SDLK_LSHIFT, false, Kind::none, ""},
  };
  for (const auto& c : cases) {
    const device::DesktopKey meaning = device::KeyMeaning(c.symbol, c.alt);
    const std::string pressed = "key symbol " + std::to_string(c.symbol) + (c.alt ? " with Alt" : "");
    EXPECT_EQ(static_cast<int>(meaning.kind), static_cast<int>(c.kind)) << pressed;
    EXPECT_EQ(meaning.code, c.code) << pressed;
  }
}

}  // namespace
