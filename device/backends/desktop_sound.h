// The desktop back end's beeper: a short square wave queued on the sound device.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL.h>

#include <vector>

namespace device {

class DesktopBeeper {
 public:
  // Opens the sound device (not when muted); without one every beep is silent.
  explicit DesktopBeeper(bool mute);
  ~DesktopBeeper();
  DesktopBeeper(const DesktopBeeper&) = delete;
  DesktopBeeper& operator=(const DesktopBeeper&) = delete;

  // Queues one beep and returns at once; dropped while two are still waiting to sound.
  void Beep();

 private:
  SDL_AudioDeviceID device = 0;
  std::vector<int16_t> wave;
};

}  // namespace device
