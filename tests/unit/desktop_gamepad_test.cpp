// A game controller as keys: which button gives which key, the stick's dead zone, held directions
// repeating.
#include "device/backends/desktop_gamepad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/keyboard.h"

namespace {

using device::DesktopKey;
using device::GamepadKeys;
using device::PadKey;
using Kind = DesktopKey::Kind;
using Change = PadKey::Change;

// The keys pressed or repeated as text: an arrow by its name, STOP as "stop", the rest as their
// codes; releases type nothing and are left out.
std::string Shown(const std::vector<PadKey>& pressed) {
  std::string shown;
  for (const PadKey& pressedKey : pressed) {
    if (pressedKey.change == Change::release) continue;
    const DesktopKey& key = pressedKey.meaning;
    if (!shown.empty()) shown += ' ';
    if (key.kind == Kind::stop)
      shown += "stop";
    else if (key.code == key::left)
      shown += "left";
    else if (key.code == key::right)
      shown += "right";
    else if (key.code == key::up)
      shown += "up";
    else if (key.code == key::down)
      shown += "down";
    else if (key.code == key::returnKey)
      shown += "return";
    else if (key.code == key::escape)
      shown += "esc";
    else if (key.code == key::space)
      shown += "space";
    else
      shown += "?";
  }
  return shown;
}

TEST(GamepadKeys, ButtonsGiveTheirKeysOnPressOnly) {
  const struct {
    SDL_GameControllerButton button;
    const char* key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, "return"},         {SDL_CONTROLLER_BUTTON_B, "esc"},
      {SDL_CONTROLLER_BUTTON_X, "space"},          {SDL_CONTROLLER_BUTTON_Y, "space"},
      {SDL_CONTROLLER_BUTTON_START, "space"},      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"}, {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},   {SDL_CONTROLLER_BUTTON_BACK, ""},
      {SDL_CONTROLLER_BUTTON_GUIDE, ""},           {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ""},
  };
  for (const auto& c : cases) {
    GamepadKeys pad;
    EXPECT_EQ(Shown(pad.Button(c.button, true, 0)), c.key) << "button " << c.button;
    EXPECT_EQ(Shown(pad.Button(c.button, false, 10'000)), "") << "button " << c.button << " let go";
  }
}

TEST(GamepadKeys, TheStickPushesPastHalfAndLetsGoBelowAThird) {
  GamepadKeys pad;
  // Axis positions in turn and the keys each gives: the dead zone, the push, the hysteresis.
  const struct {
    SDL_GameControllerAxis axis;
    int value;
    const char* keys;
  } steps[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 16'000, ""},      {SDL_CONTROLLER_AXIS_LEFTX, 16'384, "right"},
      {SDL_CONTROLLER_AXIS_LEFTX, 12'000, ""},      {SDL_CONTROLLER_AXIS_LEFTX, 20'000, ""},
      {SDL_CONTROLLER_AXIS_LEFTX, 10'000, ""},      {SDL_CONTROLLER_AXIS_LEFTX, 16'500, "right"},
      {SDL_CONTROLLER_AXIS_LEFTX, -32'768, "left"}, {SDL_CONTROLLER_AXIS_LEFTX, 0, ""},
      {SDL_CONTROLLER_AXIS_LEFTY, -20'000, "up"},   {SDL_CONTROLLER_AXIS_LEFTY, 32'767, "down"},
      {SDL_CONTROLLER_AXIS_RIGHTX, 32'767, ""},     {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32'767, ""},
  };
  int64_t now = 0;
  for (const auto& step : steps) {
    EXPECT_EQ(Shown(pad.Axis(step.axis, step.value, now)), step.keys)
        << "axis " << step.axis << " at " << step.value;
    now += 10'000;
  }
}

TEST(GamepadKeys, AHeldDirectionRepeatsAfter400MsThen15ASecond) {
  GamepadKeys pad;
  EXPECT_FALSE(pad.NextRepeat());
  EXPECT_EQ(Shown(pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, 1'000'000)), "right");
  EXPECT_EQ(pad.NextRepeat(), 1'400'000);
  EXPECT_EQ(Shown(pad.Repeats(1'399'999)), "");
  EXPECT_EQ(Shown(pad.Repeats(1'400'000)), "right");
  EXPECT_EQ(pad.NextRepeat(), 1'466'667);
  EXPECT_EQ(Shown(pad.Repeats(1'466'667)), "right");
  // A late call gives one repeat, not the ones it missed.
  EXPECT_EQ(Shown(pad.Repeats(2'500'000)), "right");
  EXPECT_EQ(Shown(pad.Repeats(2'500'000)), "");
  EXPECT_EQ(Shown(pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, 2'510'000)), "");
  EXPECT_FALSE(pad.NextRepeat());
  EXPECT_EQ(Shown(pad.Repeats(9'000'000)), "");
}

TEST(GamepadKeys, TheDirectionPressedLastRepeatsAndTheStickAndPadAreOne) {
  GamepadKeys pad;
  EXPECT_EQ(Shown(pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, 0)), "left");
  // The stick the same way while the pad holds it: no second press, no restarted repeat.
  EXPECT_EQ(Shown(pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30'000, 100'000)), "");
  EXPECT_EQ(pad.NextRepeat(), 400'000);
  EXPECT_EQ(Shown(pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false, 200'000)), "");
  EXPECT_EQ(Shown(pad.Repeats(400'000)), "left");  // the stick still holds it
  EXPECT_EQ(Shown(pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, 450'000)), "down");
  EXPECT_EQ(Shown(pad.Repeats(850'000)), "down");
  // Down let go: left is still held, but only the last pressed direction repeats, as on a keyboard.
  EXPECT_EQ(Shown(pad.Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, 900'000)), "");
  EXPECT_FALSE(pad.NextRepeat());
  EXPECT_EQ(Shown(pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0, 950'000)), "");
  EXPECT_EQ(Shown(pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30'000, 960'000)), "left");
}

// What the back end tells the machine of each change, by control: press, repeat, release.
std::string Changes(const std::vector<PadKey>& keys) {
  std::string shown;
  for (const PadKey& key : keys) {
    if (!shown.empty()) shown += ' ';
    shown += key.change == Change::press    ? "press "
             : key.change == Change::repeat ? "repeat "
                                            : "release ";
    shown += key.control;
  }
  return shown;
}

TEST(GamepadKeys, APressItsRepeatsAndItsReleaseNameOneControl) {
  GamepadKeys pad;
  EXPECT_EQ(Changes(pad.Button(SDL_CONTROLLER_BUTTON_A, true, 0)), "press button 0");
  EXPECT_EQ(Changes(pad.Button(SDL_CONTROLLER_BUTTON_A, false, 10'000)), "release button 0");
  EXPECT_EQ(Changes(pad.Button(SDL_CONTROLLER_BUTTON_BACK, true, 20'000)), "");
  EXPECT_EQ(Changes(pad.Button(SDL_CONTROLLER_BUTTON_BACK, false, 30'000)), "");
  EXPECT_EQ(Changes(pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, 0)), "press right");
  EXPECT_EQ(Changes(pad.Repeats(400'000)), "repeat right");
  // The stick holds the direction on after the pad lets go: one key, let go with the stick.
  EXPECT_EQ(Changes(pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 30'000, 410'000)), "");
  EXPECT_EQ(Changes(pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false, 420'000)), "");
  EXPECT_EQ(Changes(pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0, 430'000)), "release right");
}

}  // namespace
