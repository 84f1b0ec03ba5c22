// The page's keyboard table: which of the browser's keys reach the game as which codes, and
// which the browser keeps.
#include "device/backends/web_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = device::WebKey::Kind;

// Builds the two-character code of a key without a character of its own: a zero, then the number.
// The brace list gives the string its length of 2; made from a C string, it would end at the zero.
// The cast is needed because braces refuse to narrow an int.
std::string Special(int code) { return std::string{'\0', static_cast<char>(code)}; }

constexpr device::HeldModifiers none{};
constexpr device::HeldModifiers shift{.shift = true};
constexpr device::HeldModifiers control{.control = true};
constexpr device::HeldModifiers alt{.alt = true};
constexpr device::HeldModifiers meta{.meta = true};
// Held together these are a case of their own: control with "c" stops the program, but control and
// alt with "c" is left to the browser.
constexpr device::HeldModifiers controlAlt{.control = true, .alt = true};

// The name already carries the effect of shift ("A", "!"), so those rows expect the name itself as
// the code. Tab has one name either way, and only the held shift tells "\t" from Special(15).
TEST(WebKeys, EachKeyMeansWhatTheMachineOrTheBrowserMakesOfIt) {
  // A row that is not Kind::typed expects an empty code, so a key left to the browser must not
  // bring a code along.
  const struct {
    const char* name;  // KeyboardEvent.key
    device::HeldModifiers held;
    Kind kind;
    std::string code;
  } cases[] = {
      {"ArrowLeft", none, Kind::typed, Special(75)},
      {"ArrowRight", none, Kind::typed, Special(77)},
      {"ArrowUp", none, Kind::typed, Special(72)},
      {"ArrowDown", none, Kind::typed, Special(80)},
      {" ", none, Kind::typed, " "},
      {"Escape", none, Kind::typed, "\x1b"},
      {"Enter", none, Kind::typed, "\r"},
      {"Insert", none, Kind::typed, Special(82)},
      {"Delete", none, Kind::typed, Special(83)},
      {"Home", none, Kind::typed, Special(71)},
      {"Tab", none, Kind::typed, "\t"},
      {"Tab", shift, Kind::typed, Special(15)},
      {"Backspace", none, Kind::typed, "\b"},
      {"a", none, Kind::typed, "a"},
      {"A", shift, Kind::typed, "A"},
      {"z", none, Kind::typed, "z"},
      {"0", none, Kind::typed, "0"},
      {"!", shift, Kind::typed, "!"},
      {"~", shift, Kind::typed, "~"},
      {"-", none, Kind::typed, "-"},
      {"Pause", none, Kind::stop, ""},
      {"Cancel", control, Kind::stop, ""},
      {"c", control, Kind::stop, ""},
      {"C", {.shift = true, .control = true}, Kind::stop, ""},
      {"c", none, Kind::typed, "c"},
      {"c", controlAlt, Kind::browsers, ""},
      {"c", meta, Kind::browsers, ""},
      {"r", control, Kind::browsers, ""},
      {"a", alt, Kind::browsers, ""},
      {"ArrowLeft", alt, Kind::browsers, ""},
      {"Enter", control, Kind::browsers, ""},
      {"Tab", control, Kind::browsers, ""},
      {"F1", none, Kind::browsers, ""},
      {"F5", none, Kind::browsers, ""},
      {"F12", none, Kind::browsers, ""},
      {"End", none, Kind::browsers, ""},
      {"Shift", shift, Kind::browsers, ""},
      {"Dead", none, Kind::browsers, ""},
      {"Unidentified", none, Kind::browsers, ""},
      {"", none, Kind::browsers, ""},
      {"é", none, Kind::browsers, ""},
      {"\x7f", none, Kind::browsers, ""},
  };
  for (const auto& c : cases) {
    const device::WebKey meaning = device::WebKeyMeaning(c.name, c.held);
    // The held keys belong in the message because a name alone does not identify a row: "c" stands
    // in the table four times. Each flag prints as 0 or 1.
    const std::string pressed =
        std::string("key \"") + c.name + "\" with shift " + std::to_string(c.held.shift) +
        ", control " + std::to_string(c.held.control) + ", alt " + std::to_string(c.held.alt) +
        ", meta " + std::to_string(c.held.meta);
    // Compared as ints so that a failure shows plain numbers for the two kinds.
    EXPECT_EQ(static_cast<int>(meaning.kind), static_cast<int>(c.kind)) << pressed;
    // Whole strings are compared, length included, so the leading zero of a Special code counts.
    EXPECT_EQ(meaning.code, c.code) << pressed;
  }
}

}  // namespace
