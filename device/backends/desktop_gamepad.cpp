// Game controllers as keys: the mapping of buttons and stick, the repeat of a held direction,
// hot-plugging.
#include "device/backends/desktop_gamepad.h"

#include <algorithm>
#include <string>

#include "device/keyboard.h"

namespace device {
namespace {

using Kind = DesktopKey::Kind;

DesktopKey Typed(std::string_view code) { return {Kind::typed, std::string(code)}; }

// The arrow keys in the order of GamepadKeys' directions.
constexpr std::string_view arrows[] = {key::left, key::right, key::up, key::down};

}  // namespace

std::vector<DesktopKey> GamepadKeys::Hold(Direction direction, bool fromPad, bool held,
                                          int64_t now) {
  const bool wasHeld = pad[direction] || stick[direction];
  (fromPad ? pad : stick)[direction] = held;
  const bool isHeld = pad[direction] || stick[direction];
  if (wasHeld == isHeld) return {};
  if (!isHeld) {
    if (repeating == direction) repeating.reset();
    return {};
  }
  repeating = direction;
  nextRepeat = now + firstRepeatMicros;
  return {Typed(arrows[direction])};
}

std::vector<DesktopKey> GamepadKeys::Button(SDL_GameControllerButton button, bool pressed,
                                            int64_t now) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Hold(left, true, pressed, now);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Hold(right, true, pressed, now);
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Hold(up, true, pressed, now);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Hold(down, true, pressed, now);
    default: break;
  }
  if (!pressed) return {};
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return {Typed(key::returnKey)};
    case SDL_CONTROLLER_BUTTON_B: return {Typed(key::escape)};
    // Start pauses a game, as Space does: the STOP key would offer to throw the game away.
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_START: return {Typed(key::space)};
    default: return {};
  }
}

std::vector<DesktopKey> GamepadKeys::Axis(SDL_GameControllerAxis axis, int value, int64_t now) {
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
  std::vector<DesktopKey> keys = Hold(negative, false, held(negative, -value), now);
  for (DesktopKey& key : Hold(positive, false, held(positive, value), now))
    keys.push_back(std::move(key));
  return keys;
}

std::vector<DesktopKey> GamepadKeys::Repeats(int64_t now) {
  if (!repeating || now < nextRepeat) return {};
  // One repeat per call, however late: a stalled wait must not flood the key buffer.
  nextRepeat = std::max(nextRepeat + repeatMicros, now + repeatMicros / 2);
  return {Typed(arrows[*repeating])};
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

std::vector<DesktopKey> DesktopGamepads::Handle(const SDL_Event& event, int64_t now) {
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
        return pad->second.keys.Button(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                                       event.type == SDL_CONTROLLERBUTTONDOWN, now);
      return {};
    case SDL_CONTROLLERAXISMOTION:
      if (auto pad = pads.find(event.caxis.which); pad != pads.end())
        return pad->second.keys.Axis(static_cast<SDL_GameControllerAxis>(event.caxis.axis),
                                     event.caxis.value, now);
      return {};
    default: return {};
  }
}

std::vector<DesktopKey> DesktopGamepads::Repeats(int64_t now) {
  std::vector<DesktopKey> keys;
  for (auto& [id, pad] : pads)
    for (DesktopKey& key : pad.keys.Repeats(now)) keys.push_back(std::move(key));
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
