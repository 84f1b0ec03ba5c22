// Game controllers as keys: the mapping of buttons and stick, the repeat of a held direction,
// presses and releases by control, hot-plugging.
#include "device/backends/desktop_gamepad.h"

#include <algorithm>
#include <string>

#include "device/keyboard.h"

namespace device {
namespace {

using Kind = DesktopKey::Kind;

using Change = PadKey::Change;

DesktopKey Typed(std::string_view code) { return {Kind::typed, std::string(code)}; }

// The arrow keys in the order of GamepadKeys' directions, and the directions' names.
constexpr std::string_view arrows[] = {key::left, key::right, key::up, key::down};
constexpr const char* directionNames[] = {"left", "right", "up", "down"};

PadKey Arrow(Change change, int direction) {
  return {change, directionNames[direction],
          change == Change::release ? DesktopKey{} : Typed(arrows[direction])};
}

std::vector<PadKey> NamedFor(SDL_JoystickID pad, std::vector<PadKey> keys) {
  for (PadKey& key : keys) key.control = "pad " + std::to_string(pad) + " " + key.control;
  return keys;
}

}  // namespace

std::vector<PadKey> GamepadKeys::Hold(Direction direction, bool fromPad, bool held, int64_t now) {
  const bool wasHeld = pad[direction] || stick[direction];
  (fromPad ? pad : stick)[direction] = held;
  const bool isHeld = pad[direction] || stick[direction];
  if (wasHeld == isHeld) return {};
  if (!isHeld) {
    if (repeating == direction) repeating.reset();
    return {Arrow(Change::release, direction)};
  }
  repeating = direction;
  nextRepeat = now + firstRepeatMicros;
  return {Arrow(Change::press, direction)};
}

std::vector<PadKey> GamepadKeys::Button(SDL_GameControllerButton button, bool pressed,
                                        int64_t now) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Hold(left, true, pressed, now);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Hold(right, true, pressed, now);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Hold(up, true, pressed, now);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Hold(down, true, pressed, now);
    default: break;
  }
  DesktopKey meaning;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: meaning = Typed(key::returnKey); break;
    case SDL_CONTROLLER_BUTTON_B: meaning = Typed(key::escape); break;
    // Start pauses a game, as Space does: the STOP key would offer to throw the game away.
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_START: meaning = Typed(key::space); break;
    default: return {};
  }
  const std::string control = "button " + std::to_string(button);
  if (!pressed) return {{Change::release, control, {}}};
  return {{Change::press, control, std::move(meaning)}};
}

std::vector<PadKey> GamepadKeys::Axis(SDL_GameControllerAxis axis, int value, int64_t now) {
  Direction negative, positive;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
    negative = left, positive = right;
  } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
    negative = up, positive = down;
  } else {
    return {};
  }
  // Past the threshold to count as pushed, within the smaller one to count as let go.
  const auto held = [&](Direction direction, int toward) {
    return toward >= (stick[direction] ? letGo : pushed);
  };
  std::vector<PadKey> keys = Hold(negative, false, held(negative, -value), now);
  for (PadKey& key : Hold(positive, false, held(positive, value), now))
    keys.push_back(std::move(key));
  return keys;
}

std::vector<PadKey> GamepadKeys::Repeats(int64_t now) {
  if (!repeating || now < nextRepeat) return {};
  // One repeat per call, however late: a stalled wait must not flood the key buffer.
  nextRepeat = std::max(nextRepeat + repeatMicros, now + repeatMicros / 2);
  return {Arrow(Change::repeat, *repeating)};
}

std::optional<int64_t> GamepadKeys::NextRepeat() const {
  if (!repeating) return std::nullopt;
  return nextRepeat;
}

void DesktopGamepads::Start() {
  if (started) return;
  started = true;
  up = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

DesktopGamepads::~DesktopGamepads() {
  for (auto& [id, pad] : pads) SDL_GameControllerClose(pad.controller);
  if (up) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::vector<PadKey> DesktopGamepads::Handle(const SDL_Event& event, int64_t now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) return {};
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      // Opening one already open only counts it twice.
      if (!pads.try_emplace(id, Pad{controller, {}}).second) SDL_GameControllerClose(controller);
      return {};
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto pad = pads.find(event.cdevice.which); pad != pads.end()) {
        SDL_GameControllerClose(pad->second.controller);
        pads.erase(pad);
      }
      return {};
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto pad = pads.find(event.cbutton.which); pad != pads.end())
        return NamedFor(pad->first, pad->second.keys.Button(
                                        static_cast<SDL_GameControllerButton>(event.cbutton.button),
                                        event.type == SDL_CONTROLLERBUTTONDOWN, now));
      return {};
    case SDL_CONTROLLERAXISMOTION:
      if (auto pad = pads.find(event.caxis.which); pad != pads.end())
        return NamedFor(pad->first,
                        pad->second.keys.Axis(static_cast<SDL_GameControllerAxis>(event.caxis.axis),
                                              event.caxis.value, now));
      return {};
    default: return {};
  }
}

std::vector<PadKey> DesktopGamepads::Repeats(int64_t now) {
  std::vector<PadKey> keys;
  for (auto& [id, pad] : pads)
    for (PadKey& key : NamedFor(id, pad.keys.Repeats(now))) keys.push_back(std::move(key));
  return keys;
}

std::optional<int64_t> DesktopGamepads::NextRepeat() const {
  std::optional<int64_t> next;
  for (const auto& [id, pad] : pads)
    if (std::optional<int64_t> due = pad.keys.NextRepeat(); due && (!next || *due < *next))
      next = due;
  return next;
}

}  // namespace device
