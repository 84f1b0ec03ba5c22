// The desktop keyboard's table: which SDL keys reach the game as which codes, and which are the
// window's.
#include "device/backends/desktop_keys.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

namespace {

using Kind = device::DesktopKey::Kind;

std::string Special(int code) { return std::string{'\0', static_cast<char>(code)}; }

struct KeyCase {
  SDL_Keycode symbol;
  SDL_Keymod modifiers;
  Kind kind;
  std::string code;
};

void ExpectMeanings(std::span<const KeyCase> cases, bool textInput) {
  for (const KeyCase& c : cases) {
    const device::DesktopKey meaning = device::KeyMeaning(c.symbol, c.modifiers, textInput);
    const std::string pressed = "key symbol " + std::to_string(c.symbol) + " with modifiers " +
                                std::to_string(c.modifiers) + (textInput ? ", text input on" : "");
    EXPECT_EQ(static_cast<int>(meaning.kind), static_cast<int>(c.kind)) << pressed;
    EXPECT_EQ(meaning.code, c.code) << pressed;
  }
}

TEST(DesktopKeys, EachKeyMeansWhatTheMachineOrTheWindowMakesOfIt) {
  const KeyCase cases[] = {
      {SDLK_LEFT, KMOD_NONE, Kind::typed, Special(75)},
      {SDLK_RIGHT, KMOD_NONE, Kind::typed, Special(77)},
      {SDLK_UP, KMOD_NONE, Kind::typed, Special(72)},
      {SDLK_DOWN, KMOD_NONE, Kind::typed, Special(80)},
      {SDLK_SPACE, KMOD_NONE, Kind::typed, " "},
      {SDLK_ESCAPE, KMOD_NONE, Kind::typed, "\x1b"},
      {SDLK_RETURN, KMOD_NONE, Kind::typed, "\r"},
      {SDLK_KP_ENTER, KMOD_NONE, Kind::typed, "\r"},
      {SDLK_INSERT, KMOD_NONE, Kind::typed, Special(82)},
      {SDLK_DELETE, KMOD_NONE, Kind::typed, Special(83)},
      {SDLK_HOME, KMOD_NONE, Kind::typed, Special(71)},
      {SDLK_F1, KMOD_NONE, Kind::typed, Special(59)},
      {SDLK_F2, KMOD_NONE, Kind::typed, Special(60)},
      {SDLK_F3, KMOD_NONE, Kind::typed, Special(61)},
      {SDLK_F4, KMOD_NONE, Kind::typed, Special(62)},
      {SDLK_F5, KMOD_NONE, Kind::typed, Special(63)},
      {SDLK_F6, KMOD_NONE, Kind::typed, Special(64)},
      {SDLK_F7, KMOD_NONE, Kind::typed, Special(65)},
      {SDLK_F8, KMOD_NONE, Kind::typed, Special(66)},
      {SDLK_F9, KMOD_NONE, Kind::mute, ""},
      {SDLK_a, KMOD_NONE, Kind::typed, "a"},
      {SDLK_z, KMOD_NONE, Kind::typed, "z"},
      {SDLK_0, KMOD_NONE, Kind::typed, "0"},
      {SDLK_MINUS, KMOD_NONE, Kind::typed, "-"},
      {SDLK_a, KMOD_LALT, Kind::typed, "a"},
      {SDLK_SPACE, KMOD_LALT, Kind::typed, " "},
      {SDLK_PAUSE, KMOD_NONE, Kind::stop, ""},
      {SDLK_PAUSE, KMOD_LCTRL, Kind::stop, ""},
      {SDLK_c, KMOD_LCTRL, Kind::stop, ""},
      {SDLK_c, KMOD_RCTRL, Kind::stop, ""},
      {SDLK_c, KMOD_NONE, Kind::typed, "c"},
      {SDLK_c, KMOD_LSHIFT, Kind::typed, "c"},
      {SDLK_F12, KMOD_NONE, Kind::none, ""},
      {SDLK_F12, KMOD_LALT, Kind::none, ""},
      {SDLK_TAB, KMOD_NONE, Kind::typed, "\t"},
      {SDLK_TAB, KMOD_LSHIFT, Kind::typed, Special(15)},
      {SDLK_BACKSPACE, KMOD_NONE, Kind::typed, "\b"},
      {SDLK_F10, KMOD_NONE, Kind::screenshot, ""},
      {SDLK_F11, KMOD_NONE, Kind::fullscreen, ""},
      {SDLK_RETURN, KMOD_LALT, Kind::fullscreen, ""},
      {SDLK_KP_ENTER, KMOD_LALT, Kind::fullscreen, ""},
      {SDLK_F4, KMOD_LALT, Kind::quit, ""},
      {SDLK_END, KMOD_NONE, Kind::none, ""},
      {SDLK_LGUI, KMOD_NONE, Kind::none, ""},
      {SDLK_PRINTSCREEN, KMOD_NONE, Kind::none, ""},
      {SDLK_LSHIFT, KMOD_NONE, Kind::none, ""},
  };
  ExpectMeanings(cases, false);
}

// While a name is typed, a printable key gives nothing of its own: its text event types what the
// layout and Shift make of it. Every other key means what it means without text input.
TEST(DesktopKeys, WithTextInputOnlyTheKeysThatTypeNoTextActAsKeys) {
  const KeyCase cases[] = {
      {SDLK_c, KMOD_NONE, Kind::none, ""},
      {SDLK_c, KMOD_LSHIFT, Kind::none, ""},
      {SDLK_c, KMOD_CAPS, Kind::none, ""},
      {SDLK_1, KMOD_LSHIFT, Kind::none, ""},
      {SDLK_SPACE, KMOD_NONE, Kind::none, ""},
      {SDLK_a, KMOD_LALT, Kind::none, ""},
      {SDLK_c, KMOD_LCTRL, Kind::stop, ""},
      {SDLK_PAUSE, KMOD_NONE, Kind::stop, ""},
      {SDLK_RETURN, KMOD_NONE, Kind::typed, "\r"},
      {SDLK_KP_ENTER, KMOD_NONE, Kind::typed, "\r"},
      {SDLK_ESCAPE, KMOD_NONE, Kind::typed, "\x1b"},
      {SDLK_BACKSPACE, KMOD_NONE, Kind::typed, "\b"},
      {SDLK_TAB, KMOD_NONE, Kind::typed, "\t"},
      {SDLK_TAB, KMOD_LSHIFT, Kind::typed, Special(15)},
      {SDLK_LEFT, KMOD_NONE, Kind::typed, Special(75)},
      {SDLK_DOWN, KMOD_NONE, Kind::typed, Special(80)},
      {SDLK_F9, KMOD_NONE, Kind::mute, ""},
      {SDLK_RETURN, KMOD_LALT, Kind::fullscreen, ""},
      {SDLK_F4, KMOD_LALT, Kind::quit, ""},
  };
  ExpectMeanings(cases, true);
}

TEST(DesktopKeys, TextEventsKeepThePrintableAsciiCharactersAlone) {
  const struct {
    std::string_view text, kept;
  } cases[] = {
      {"E", "E"},
      {"!", "!"},
      {"&", "&"},
      {" ", " "},
      {"~", "~"},
      {"\u00e9", ""},      // é, two bytes of UTF-8
      {"a\u20acb", "ab"},  // a€b
      {"\u3042", ""},      // あ
      {"\x7f", ""},        // DEL
      {std::string_view("\t\r\x1b\0", 4), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(device::PrintableText(c.text), c.kept) << c.text;
}

}  // namespace
