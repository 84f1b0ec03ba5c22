// The desktop back end's beeper: a short square wave played on the sound device, open only while
// it sounds.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <SDL2/SDL.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace device {

// An open sound device wakes SDL's audio thread for every buffer (47 times a second), and a
// game beeps once a second, so the device (and SDL's audio, with its threads) is opened for each
// beep and closed as soon as its samples have been handed over; SDL lets what it holds play out
// before the device closes. Opening and closing take up to ~100 ms (a sound server, SDL joining
// its threads): a short-lived helper thread does both, and beeps that come while it closes sound
// once it has opened the device again. A beep starts within a millisecond or so of being asked
// for: the device's first buffer is filled the moment it opens. A device slow to take a whole beep
// or to close (a sound server that asks for more only long after it opened a stream: a beep a
// second would wait for it each time) stays open the next time until two seconds after the last
// beep, as a device open for long asks for every buffer in time.
class DesktopBeeper {
 public:
  // A device that took longer than slowDevice to take a beep whole or to close stays open this
  // long after each beep the next time it opens.
  static constexpr std::chrono::milliseconds slowDevice{150};
  static constexpr std::chrono::milliseconds slowDeviceLinger{2000};

  // Opens nothing yet; muted, it never opens the sound device. Tracing, it writes
  // "mira-trace sound WALL_µs DELAY_µs" to stderr when a beep's first sample is handed to the
  // device: the wall time then and how long after its Beep().
  explicit DesktopBeeper(bool mute, bool trace = false);
  ~DesktopBeeper();  // drops the beeps still waiting, and closes the device
  DesktopBeeper(const DesktopBeeper&) = delete;
  DesktopBeeper& operator=(const DesktopBeeper&) = delete;

  // Asks for one beep and returns at once; dropped while two are still waiting to sound.
  void Beep();

  // Waits until every beep asked for has been handed to the device and the device is closed.
  void Settle();

 private:
  static constexpr int mostWaiting = 2;

  static void Fill(void* self, Uint8* stream, int bytes);  // SDL's audio thread asks for samples
  void Sound();                                            // the helper thread

  const bool mute;
  const bool trace;
  std::vector<int16_t> wave;
  std::mutex mutex;  // guards everything below; the audio thread takes it to fill a buffer
  // A beep was asked for or handed over whole, or the beeper ends.
  std::condition_variable changed;
  int waiting = 0;                             // beeps asked for and not yet handed over whole
  std::array<int64_t, mostWaiting> askedAt{};  // the steady clock at each one's Beep(), in µs
  std::size_t played = 0;                      // samples of the first waiting beep handed over
  bool helperRuns = false;
  bool closing = false;  // the helper closes the device: a beep asked for now waits for the next
  bool ending = false;
  std::chrono::milliseconds linger{0};  // how long the device stays open after the last beep
  bool failed = false;                  // there is no sound device: every beep is silent
  std::thread helper;
};

}  // namespace device
