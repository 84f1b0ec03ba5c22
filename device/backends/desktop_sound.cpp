// The desktop beeper: 2000 Hz for 40 ms at a moderate volume, through SDL's audio queue, the
// device opened at the first beep and closed when it has been silent for two seconds.
#include "device/backends/desktop_sound.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace device {
namespace {

constexpr int sampleRate = 48000;
constexpr int pitchHz = 2000;
constexpr int lengthMs = 40;
constexpr int16_t amplitude = 4000;  // about an eighth of full scale
constexpr int64_t bytesPerSecond = sampleRate * int64_t{sizeof(int16_t)};

// ALSA writes a page of diagnostics to stderr when there is no sound card; the one line the
// beeper prints says all that matters. Its own error hook silences it from whichever thread opens
// the device (redirecting stderr would swallow the other thread's lines too). Only an ALSA that
// SDL has already loaded is touched.
void IgnoreAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaDiagnostics() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) return;
  using SetHandler = int (*)(decltype(&IgnoreAlsaDiagnostic));
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
      set != nullptr)
    set(IgnoreAlsaDiagnostic);
  dlclose(alsa);
}

// SDL's audio and one device; 0 with the reason in `error` when there is none.
SDL_AudioDeviceID OpenDevice(std::string& error) {
  QuietAlsaDiagnostics();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return 0;
  }
  QuietAlsaDiagnostics();  // SDL may load ALSA only now
  SDL_AudioSpec wanted{};
  wanted.freq = sampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;  // about 21 ms: a prompt beep, and few wake-ups of the sound thread
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // and with it ALSA's thread that polls for new devices
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

void CloseDevice(SDL_AudioDeviceID device) {
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

DesktopBeeper::DesktopBeeper(bool mute) : mute(mute) {
  constexpr int halfPeriod = sampleRate / pitchHz / 2;
  wave.resize(sampleRate * lengthMs / 1000);
  for (std::size_t i = 0; i < wave.size(); ++i)
    wave[i] = (i / halfPeriod) % 2 == 0 ? amplitude : int16_t(-amplitude);
}

DesktopBeeper::~DesktopBeeper() {
  {
    std::lock_guard lock(mutex);
    waitingBeeps = 0;  // a closing under way does not open again
  }
  Settle();
  if (state == State::open) CloseDevice(device);
}

void DesktopBeeper::Beep(int64_t nowMicros) {
  if (mute) return;
  std::lock_guard lock(mutex);
  switch (state) {
    case State::failed: return;
    case State::open: {
      const Uint32 beepBytes = Uint32(wave.size() * sizeof(int16_t));
      if (SDL_GetQueuedAudioSize(device) > beepBytes) return;
      SDL_QueueAudio(device, wave.data(), beepBytes);
      break;
    }
    case State::closed:
      waitingBeeps = 1;
      StartHelper(State::opening);
      break;
    case State::opening:
    case State::closing:
      if (waitingBeeps == 2) return;
      ++waitingBeeps;
      break;
  }
  silentFromMicros = std::max(silentFromMicros, nowMicros) + lengthMs * 1000;
}

int64_t DesktopBeeper::IdleDeadlineMicros() {
  std::lock_guard lock(mutex);
  return state == State::open ? silentFromMicros + closeAfterMicros : noDeadline;
}

void DesktopBeeper::CloseIfIdle(int64_t nowMicros) {
  std::lock_guard lock(mutex);
  if (state != State::open || nowMicros < silentFromMicros + closeAfterMicros) return;
  // A device that started late may still have some of the beep to play.
  if (const Uint32 queued = SDL_GetQueuedAudioSize(device); queued > 0) {
    silentFromMicros = nowMicros + int64_t{queued} * 1'000'000 / bytesPerSecond;
    return;
  }
  StartHelper(State::closing);
}

void DesktopBeeper::Settle() {
  // Only this thread starts helpers, so none can start while it waits.
  if (helper.joinable()) helper.join();
}

void DesktopBeeper::StartHelper(State next) {
  // Called only from closed or open, where a previous helper has done its last work.
  Settle();
  state = next;
  // SDL keeps per-thread data (its error message) for every thread that calls it, and frees it by
  // itself only for threads it made: a helper frees its own before it ends.
  helper = std::thread([this] {
    RunHelper();
    SDL_TLSCleanup();
  });
}

void DesktopBeeper::RunHelper() {
  std::unique_lock lock(mutex);
  if (state == State::closing) {
    const SDL_AudioDeviceID closing = device;
    device = 0;
    lock.unlock();
    CloseDevice(closing);
    lock.lock();
    if (waitingBeeps == 0) {
      state = State::closed;
      return;
    }
    state = State::opening;  // beeps came while it closed
  }
  lock.unlock();
  std::string error;
  const SDL_AudioDeviceID opened = OpenDevice(error);
  lock.lock();
  if (opened == 0) {
    state = State::failed;
    waitingBeeps = 0;
    std::fprintf(stderr, "mira: no sound device (%s); the beep is silent\n", error.c_str());
    return;
  }
  device = opened;
  state = State::open;
  QueueWaitingBeeps();
}

void DesktopBeeper::QueueWaitingBeeps() {
  const Uint32 beepBytes = Uint32(wave.size() * sizeof(int16_t));
  for (; waitingBeeps > 0; --waitingBeeps) SDL_QueueAudio(device, wave.data(), beepBytes);
}

}  // namespace device
