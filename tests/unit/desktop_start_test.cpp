// The desktop back end's start: what waits until the first frame is shown (a window of SDL's dummy
// driver).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "device/backends/desktop.h"
#include "device/screen.h"

namespace {

// The game controllers' subsystem scans for devices for milliseconds: it starts with the first
// frame shown, not before it; and that frame is the program's first drawing, never the blank
// machine.
TEST(DesktopStart, GameControllersStartOnceTheFirstFrameIsShown) {
  const std::filesystem::path config =
      std::filesystem::temp_directory_path() / ("mira-start-" + std::to_string(getpid()));
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);  // the window's place is kept there
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  {
    device::DesktopOptions options;
    options.title = "mira start test";
    const std::unique_ptr<device::Backend> desktop = device::MakeDesktopBackend(options);
    ASSERT_NE(desktop, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "started before the first frame";
    desktop->TakeEvents();  // the blank machine is never shown: no frame yet
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "a frame shown before any drawing";
    FillBox(0, 0, 7, 7, 7);  // the program's first drawing: its frame is due at once
    desktop->TakeEvents();
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "not started with the first frame";
  }
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(config);
}

}  // namespace
