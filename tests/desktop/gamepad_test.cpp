// A virtual game controller (SDL's virtual joystick) plays the real program on the desktop back
// end: it passes the credits and chooses on the menu, or moves a falling block, held to repeat, and
// opens the game-over box with B while a direction is held, which then waits; or pauses the game
// with Start. usage: desktop_gamepad_test menu|block|held DATA_DIR. Exit 77: no virtual joysticks.
#include <SDL2/SDL.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/backend.h"
#include "device/backends/desktop.h"
#include "device/failure.h"
#include "device/files.h"
#include "device/input.h"
#include "device/screen.h"
#include "host/png_file.h"
#include "shell/shell.h"

namespace {

constexpr uint32_t green = 0x119900, face = 0xCCCCCC, plate = 0xFFCCDD, black = 0x000000;

double Seconds() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

// One thing the controller does, and what the screen must show before the next one is done; a
// step whose screen does not come within its time is tried again (the credits can swallow a
// key), then fails the test. Before it, every button is let go and the stick centred, for one
// look of the driver, unless the step goes on holding what the last one pressed.
struct Step {
  const char* what;
  std::function<void()> act;
  std::function<bool()> shown;
  double seconds = 3;
  int tries = 1;
  bool holding = false;
};

SDL_Joystick* pad = nullptr;

void LetGo() {
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
    SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
  for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
    SDL_JoystickSetVirtualAxis(pad, axis, 0);
}

class ControllerDriver final : public device::Backend {
 public:
  ControllerDriver(device::Backend& desktop, const char* scenario, std::vector<Step> steps)
      : desktop(desktop), scenario(scenario), steps(std::move(steps)) {}

  bool HasMouse() override { return desktop.HasMouse(); }
  device::WaitKind Waits() const override { return desktop.Waits(); }
  void TakeEvents() override {
    desktop.TakeEvents();
    Drive();
  }
  int64_t PassTime(int64_t micros) override {
    const int64_t passed = desktop.PassTime(micros);
    Drive();
    return passed;
  }
  double SecondsSinceMidnight() override { return desktop.SecondsSinceMidnight(); }
  void Beep() override { desktop.Beep(); }
  void ShowPointer(bool shown) override { desktop.ShowPointer(shown); }
  void WarpPointer(int x, int y) override { desktop.WarpPointer(x, y); }
  void TextInput(bool on) override { desktop.TextInput(on); }

  int failures = 0;

 private:
  void Drive() {
    const double now = Seconds();
    if (now < nextLook) return;
    nextLook = now + 0.05;
    if (next == steps.size()) {
      device::input::QuitWished();
      return;
    }
    Step& step = steps[next];
    if (!acted) {
      if (!step.holding && !letGo) {
        LetGo();
        letGo = true;
        return;
      }
      letGo = false;
      step.act();
      acted = true;
      deadline = now + step.seconds;
      return;
    }
    if (step.shown()) {
      std::printf("ok: %s\n", step.what);
      ++next;
      acted = false;
    } else if (now > deadline) {
      if (--step.tries > 0) {
        acted = false;
        return;
      }
      std::printf("FAIL: %s (the screen then: gamepad_%s.png)\n", step.what, scenario);
      device::ComposeFrame(shownFrame);
      png::Write(std::string("gamepad_") + scenario + ".png", screen::width, screen::height,
                 shownFrame);
      ++failures;
      next = steps.size();
    }
  }

  device::Backend& desktop;
  const char* scenario;
  std::vector<Step> steps;
  std::array<uint32_t, screen::width * screen::height> shownFrame;
  std::size_t next = 0;
  bool acted = false, letGo = false;
  double nextLook = 0, deadline = 0;
};

std::array<uint32_t, screen::width * screen::height> frame;

uint32_t Pixel(int x, int y) {
  device::ComposeFrame(frame);
  return frame[static_cast<std::size_t>(y) * screen::width + x] & 0xFFFFFF;
}

bool Shows(std::initializer_list<std::array<int, 3>> facts) {
  device::ComposeFrame(frame);
  for (const auto& [x, y, colour] : facts)
    if ((frame[static_cast<std::size_t>(y) * screen::width + x] & 0xFFFFFF) !=
        static_cast<uint32_t>(colour))
      return false;
  return true;
}

// The column (1-6) of the one falling block in rows 0-5 of the well; 0 for none or several. A
// cell's left edge is black in every digit picture.
int BlockColumn() {
  device::ComposeFrame(frame);
  int column = 0, found = 0;
  for (int r = 0; r <= 5; ++r)
    for (int c = 1; c <= 6; ++c)
      if ((frame[static_cast<std::size_t>(64 + 32 * r + 16) * screen::width + 96 + 32 * c] &
           0xFFFFFF) == black) {
        column = c;
        ++found;
      }
  return found == 1 ? column : 0;
}

auto Press(SDL_GameControllerButton button) {
  return [button] { SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED); };
}

uint64_t versionBefore = 0;
// An action after which the screen must change.
template <typename Act>
std::function<void()> Changing(Act act) {
  return [act] {
    versionBefore = device::ScreenVersion();
    act();
  };
}
bool Changed() { return device::ScreenVersion() != versionBefore; }

std::vector<Step> MenuSteps() {
  const auto menu = [] { return Shows({{300, 93, green}, {300, 125, face}}); };
  return {
      {"the program starts with the credits", [] {}, [] { return Pixel(20, 380) == 0xEEEEEE; }, 10},
      {"A passes the credits to the menu", Press(SDL_CONTROLLER_BUTTON_A), menu, 3, 4},
      // The first move only shows the highlight, on the first button; the second goes down one.
      {"the d-pad shows the highlight", Changing(Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN)), Changed,
       1},
      {"the stick moves it down",
       Changing([] { SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000); }), Changed,
       1},
      {"A chooses the second button: the rules screen", Press(SDL_CONTROLLER_BUTTON_A),
       [] {
         return Shows({{85, 55, face}, {190, 62, plate}});
       }},
  };
}

// The d-pad's direction that moves the block toward the farther wall.
SDL_GameControllerButton toward = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;

// From the start to a game's block moved a column by the d-pad, then held on to the wall.
std::vector<Step> ToTheWall() {
  static int column = 0, far = 0;
  const auto menu = [] { return Shows({{300, 93, green}, {300, 125, face}}); };
  return {
      {"the program starts with the credits", [] {}, [] { return Pixel(20, 380) == 0xEEEEEE; }, 10},
      {"A passes the credits to the menu", Press(SDL_CONTROLLER_BUTTON_A), menu, 3, 4},
      {"A shows the highlight", Changing(Press(SDL_CONTROLLER_BUTTON_A)), Changed, 1},
      {"A again starts a game, and a block falls", Press(SDL_CONTROLLER_BUTTON_A),
       [] { return (column = BlockColumn()) != 0; }, 6},
      {"the d-pad moves the block a column",
       [] {
         toward = column < 4 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT;
         Press(toward)();
         far = column < 4 ? 6 : 1;
         column += column < 4 ? 1 : -1;
       },
       [] { return BlockColumn() == column; }, 0.3},
      {"held, it repeats: the block goes on to the wall", [] {},
       [] { return BlockColumn() == far; }, 1.5, 1, true},
  };
}

std::vector<Step> BlockSteps() {
  static double stillSince = 0;
  static uint64_t stillVersion = 0;
  std::vector<Step> steps = ToTheWall();
  steps.insert(
      steps.end(),
      {
          // A falling block changes the screen every second; paused, it stands still, and no STOP
          // dialog comes up.
          {"Start pauses the game: the screen stands still for 2 s",
           [] {
             Press(SDL_CONTROLLER_BUTTON_START)();
             stillSince = Seconds();
             stillVersion = device::ScreenVersion();
           },
           [] {
             if (device::ScreenVersion() != stillVersion) {
               stillVersion = device::ScreenVersion();
               stillSince = Seconds();
             }
             return Seconds() - stillSince >= 2 && !Shows({{300, 141, green}, {300, 173, face}});
           },
           4},
      });
  return steps;
}

// Whether the box of two choices shows the highlight, on either button: the left edge of that
// button's frame differs from the other's.
bool DialogHighlighted() { return Pixel(224, 216) != Pixel(224, 184); }

// The direction still held, repeating, as the game-over box comes up: the box waits until it is
// let go and pressed again.
std::vector<Step> HeldSteps() {
  static double since = 0;
  std::vector<Step> steps = ToTheWall();
  steps.insert(
      steps.end(),
      {
          {"B (Esc), the direction still held: the game-over box", Press(SDL_CONTROLLER_BUTTON_B),
           [] {
             return Shows({{300, 141, green}, {300, 173, face}, {300, 205, face}});
           },
           3, 1, true},
          {"the direction's repeats for a second: no highlight", [] { since = Seconds(); },
           [] { return !DialogHighlighted() && Seconds() > since + 1; }, 2, 1, true},
          {"let go and pressed again, the direction shows the highlight", [] { Press(toward)(); },
           DialogHighlighted, 1},
      });
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scenario = argc == 3 ? argv[1] : "";
  if (scenario != "menu" && scenario != "block" && scenario != "held") {
    std::fprintf(stderr, "usage: desktop_gamepad_test menu|block|held DATA_DIR\n");
    return 2;
  }
  char scratch[] = "/tmp/mira-pad-XXXXXX";
  if (::mkdtemp(scratch) == nullptr) return 1;
  const std::filesystem::path folder = scratch;
  std::filesystem::copy_file(std::filesystem::path(argv[2]) / "mira.dat", folder / "mira.dat");
  device::SetDataDirectory(folder, true);
  device::SetRecordsFallbackDirectory(argv[2]);
  setenv("XDG_CONFIG_HOME", scratch,
         1);  // the settings file the run writes stays in the scratch folder
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "dummy", 0);
  // A window of the dummy driver never has the focus that controller events otherwise need.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);

  device::DesktopOptions options;
  options.title = "mira gamepad test";
  std::unique_ptr<device::Backend> desktop = device::MakeDesktopBackend(options);
  int status = 0;
  if (!desktop) {
    std::printf("SKIP: no window: %s\n", SDL_GetError());
    status = 77;
  } else {
    SDL_VirtualJoystickDesc description;
    SDL_zero(description);
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    description.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    description.name = "mira virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&description);
    pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (pad == nullptr) {
      std::printf("SKIP: this SDL has no virtual joysticks: %s\n", SDL_GetError());
      status = 77;
    } else {
      ControllerDriver driver(*desktop, argv[1],
                              scenario == "menu"    ? MenuSteps()
                              : scenario == "block" ? BlockSteps()
                                                    : HeldSteps());
      device::InstallBackend(&driver);
      try {
        MainLine();
      } catch (const ProgramExit&) {
      }
      device::InstallBackend(nullptr);
      status = driver.failures == 0 ? 0 : 1;
      SDL_JoystickClose(pad);
    }
  }
  desktop.reset();
  std::filesystem::remove_all(folder);
  return status;
}
