// The text of a run's recording: its opening lines and one line for each thing the program saw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace device::recording {

// The first line of every recording; the number rises when a line changes its meaning, and a
// reader refuses a number it does not know.
inline constexpr std::string_view formatName = "mira-recording";
inline constexpr int formatVersion = 1;

// What the run began with.
struct Opening {
  std::string version;   // the program's title and version
  std::string language;  // the language's code
  bool hasMouse = true;
  std::optional<std::string> dataFile;  // mira.dat's bytes; nullopt: there was none
};

// One thing the program saw, at the device operation it saw it in (counted from the back end's
// installation) and the program time at that operation's start (all polls' and idle steps'
// costs, in µs): a replay hands it over there, before the operation's own cost.
struct Event {
  enum class Kind { key, mouse, stop, quit, clock, screen, end };
  Kind kind = Kind::end;
  int64_t operation = 0;
  int64_t micros = 0;
  std::string key;     // key: the bytes ReadKey returned
  int x = 0, y = 0;    // mouse: the position a poll returned
  int buttons = 0;     // mouse: 1 left, 2 right
  double seconds = 0;  // clock: the answer a clock read gave, in seconds since midnight
  uint32_t check = 0;  // screen: ScreenCheck() at the start of the operation
  int line = 0;        // where a reader found it
};

// Each event's verb, and how many arguments follow its two steps.
inline constexpr struct {
  Event::Kind kind;
  std::string_view verb;
  std::size_t arguments;
} eventVerbs[] = {
    {Event::Kind::key, "key", 1},     {Event::Kind::mouse, "mouse", 3},
    {Event::Kind::stop, "stop", 0},   {Event::Kind::quit, "quit", 0},
    {Event::Kind::clock, "clock", 1}, {Event::Kind::screen, "screen", 1},
    {Event::Kind::end, "end", 0},
};

// The data file's bytes in the opening lines: base64.
inline constexpr std::string_view base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The opening lines, each ending in a newline.
std::string OpeningText(const Opening& opening);
// An event's line, its operation and time written as the steps from `previous`'s.
std::string EventLine(const Event& event, const Event& previous);

// A check value of the screen as the player sees it: the graphics plane, the text plane and the
// palette.
uint32_t ScreenCheck();

}  // namespace device::recording
