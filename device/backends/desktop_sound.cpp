// The desktop beeper: 2000 Hz for 40 ms at a moderate volume, through SDL's audio queue.
#include "device/backends/desktop_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace device {
namespace {

constexpr int sampleRate = 48000;
constexpr int pitchHz = 2000;
constexpr int lengthMs = 40;
constexpr int16_t amplitude = 4000;  // about an eighth of full scale

// ALSA writes a page of diagnostics to stderr when there is no sound card; the one line the
// caller prints says all that matters.
template <class Action>
auto WithoutStderr(Action action) {
  std::fflush(stderr);
  int saved = dup(STDERR_FILENO);
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, STDERR_FILENO);
  auto result = action();
  if (saved >= 0) dup2(saved, STDERR_FILENO);
  if (saved >= 0) close(saved);
  if (null >= 0) close(null);
  return result;
}

}  // namespace

DesktopBeeper::DesktopBeeper(bool mute) {
  if (mute) return;
  device = WithoutStderr([] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_AudioDeviceID{0};
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024;  // about 21 ms: a prompt beep, and few wake-ups of the sound thread
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  });
  if (device == 0) {
    std::fprintf(stderr, "mira: no sound device (%s); the beep is silent\n", SDL_GetError());
    return;
  }
  constexpr int halfPeriod = sampleRate / pitchHz / 2;
  wave.resize(sampleRate * lengthMs / 1000);
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = (i / halfPeriod) % 2 == 0 ? amplitude : int16_t(-amplitude);
  SDL_PauseAudioDevice(device, 0);
}

DesktopBeeper::~DesktopBeeper() {
  if (device != 0) SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopBeeper::Beep() {
  const Uint32 beepBytes = Uint32(wave.size() * sizeof(int16_t));
  if (device == 0 || SDL_GetQueuedAudioSize(device) > beepBytes) return;
  SDL_QueueAudio(device, wave.data(), beepBytes);
}

}  // namespace device
