// Game controllers on the desktop: their buttons and directions as the keyboard's keys, held
// directions repeating.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "device/backends/desktop_keys.h"

namespace device {

// A controller's change as a key: pressed, repeating while held, or let go. `control` names the
// button or direction it comes from, the same at all three; a release means no key.
struct PadKey {
  enum class Change { press, repeat, release };
  Change change;
  std::string control;
  DesktopKey meaning;
};

// One controller's state, fed with its button and axis changes and the time in microseconds.
// The d-pad and the left stick are the arrows, south (A) Return, east (B) Esc, west, north and
// Start Space (in a game, the pause). The direction pressed last repeats while held, like a held
// key.
class GamepadKeys {
 public:
  static constexpr int64_t firstRepeatMicros = 400'000;
  static constexpr int64_t repeatMicros = 66'667;  // 15 a second
  // The stick counts as pushed past half its travel and as let go below a third: a stick resting
  // near the edge of the dead zone does not flicker.
  static constexpr int pushed = 16'384;
  static constexpr int letGo = 10'923;

  std::vector<PadKey> Button(SDL_GameControllerButton button, bool pressed, int64_t now);
  std::vector<PadKey> Axis(SDL_GameControllerAxis axis, int value, int64_t now);
  // The repeats of the held direction that are due by now.
  std::vector<PadKey> Repeats(int64_t now);
  // When the held direction repeats next; none when nothing is held.
  std::optional<int64_t> NextRepeat() const;

 private:
  enum Direction { left, right, up, down, directions };
  std::vector<PadKey> Hold(Direction direction, bool fromPad, bool held, int64_t now);

  std::array<bool, directions> pad{}, stick{};
  std::optional<Direction> repeating;
  int64_t nextRepeat = 0;
};

// The controllers plugged in, opened as SDL announces them and closed as they go.
class DesktopGamepads {
 public:
  DesktopGamepads() = default;
  ~DesktopGamepads();
  DesktopGamepads(const DesktopGamepads&) = delete;
  DesktopGamepads& operator=(const DesktopGamepads&) = delete;

  // Starts SDL's game controller subsystem, with the mappings SDL ships; the controllers plugged
  // in then arrive as events. Its scan for devices takes milliseconds, so the back end starts it
  // once the first frame is shown. Later calls do nothing.
  void Start();
  // The keys a controller event means (none for other events), their controls named with the
  // controller's, so that two controllers' buttons are two keys.
  std::vector<PadKey> Handle(const SDL_Event& event, int64_t now);
  std::vector<PadKey> Repeats(int64_t now);
  std::optional<int64_t> NextRepeat() const;

 private:
  struct Pad {
    SDL_GameController* controller;
    GamepadKeys keys;
  };
  bool started = false, up = false;
  std::map<SDL_JoystickID, Pad> pads;
};

}  // namespace device
