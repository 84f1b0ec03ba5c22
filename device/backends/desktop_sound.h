// The desktop back end's beeper: a short square wave queued on the sound device, open only while
// sounding.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL.h>

#include <cstdint>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace device {

// The sound device (and SDL's audio, with its threads) is opened at the first beep and closed
// about two seconds after the last one has sounded, so a silent screen runs no audio thread.
// Opening and closing take up to ~100 ms (a sound server, SDL joining its threads): they run on a
// short-lived helper thread, and beeps that come meanwhile wait and sound once the device is open.
class DesktopBeeper {
 public:
  static constexpr int64_t noDeadline = std::numeric_limits<int64_t>::max();
  static constexpr int64_t closeAfterMicros = 2'000'000;

  // Opens nothing yet; muted, it never opens the sound device.
  explicit DesktopBeeper(bool mute);
  ~DesktopBeeper();  // waits for an opening or closing under way, then closes the device
  DesktopBeeper(const DesktopBeeper&) = delete;
  DesktopBeeper& operator=(const DesktopBeeper&) = delete;

  // Queues one beep at nowMicros (any steady clock in microseconds, the same for every call) and
  // returns at once; dropped while two are still waiting to sound.
  void Beep(int64_t nowMicros);

  // When the open device should next be closed if nothing sounds meanwhile; noDeadline while
  // it is closed. A back end that sleeps wakes by then and calls CloseIfIdle.
  int64_t IdleDeadlineMicros();

  // Starts closing the device when its deadline has passed and nothing is left to play.
  void CloseIfIdle(int64_t nowMicros);

  // Waits until an opening or closing under way has finished.
  void Settle();

 private:
  enum class State { closed, opening, open, closing, failed };

  void StartHelper(State next);  // with the lock held
  void RunHelper();
  void QueueWaitingBeeps();  // with the lock held and the device open

  const bool mute;
  std::vector<int16_t> wave;
  std::mutex mutex;  // guards everything below
  State state = State::closed;
  SDL_AudioDeviceID device = 0;
  int waitingBeeps = 0;          // beeps asked for while the device was not open
  int64_t silentFromMicros = 0;  // when the last beep asked for has finished sounding
  std::thread helper;
};

}  // namespace device
