// The desktop beeper: 2000 Hz for 40 ms at a moderate volume, filled into SDL's buffers by its
// audio callback; the device opened for each beep and closed once the beep is handed over.
#include "device/backends/desktop_sound.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace device {
namespace {

constexpr int sampleRate = 48000;
constexpr int pitchHz = 2000;
constexpr int lengthMs = 40;
constexpr int16_t amplitude = 4000;  // about an eighth of full scale

int64_t SteadyMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void TraceSound(int64_t delayMicros) {
  using namespace std::chrono;
  const auto wall = duration_cast<microseconds>(system_clock::now().time_since_epoch());
  std::fprintf(stderr, "mira-trace sound %lld %lld\n", static_cast<long long>(wall.count()),
               static_cast<long long>(delayMicros));
}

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

// SDL's audio and one paused device that `fill` feeds; 0 with the reason in `error` when there
// is none.
SDL_AudioDeviceID OpenDevice(SDL_AudioCallback fill, void* user, std::string& error) {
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
  // About 21 ms: a beep asked for while another sounds follows it at once, and the device is
  // closed again (SDL plays out two buffers first) within about 60 ms of the last beep's end.
  wanted.samples = 1024;
  wanted.callback = fill;
  wanted.userdata = user;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // and with it ALSA's thread that polls for new devices
  }
  return device;
}

void CloseDevice(SDL_AudioDeviceID device) {
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

DesktopBeeper::DesktopBeeper(bool mute, bool trace) : mute(mute), trace(trace) {
  constexpr int halfPeriod = sampleRate / pitchHz / 2;
  wave.resize(sampleRate * lengthMs / 1000);
  for (std::size_t i = 0; i < wave.size(); ++i)
    wave[i] = (i / halfPeriod) % 2 == 0 ? amplitude : int16_t(-amplitude);
}

DesktopBeeper::~DesktopBeeper() {
  {
    std::lock_guard lock(mutex);
    waiting = 0;
    ending = true;
    changed.notify_one();
  }
  Settle();
}

void DesktopBeeper::Beep() {
  if (mute) return;
  std::lock_guard lock(mutex);
  if (failed || waiting == mostWaiting) return;
  askedAt[waiting++] = SteadyMicros();
  changed.notify_one();  // a helper keeping the device open takes it
  if (helperRuns) return;
  // Only this thread starts helpers; one that has said it runs no more has done all its work.
  if (helper.joinable()) helper.join();
  helperRuns = true;
  // SDL keeps per-thread data (its error message) for every thread that calls it, and frees it by
  // itself only for threads it made: a helper frees its own before it ends.
  helper = std::thread([this] {
    Sound();
    SDL_TLSCleanup();
  });
}

void DesktopBeeper::Settle() {
  if (helper.joinable()) helper.join();
}

// Opens the device with the waiting beeps ready, so that its first buffer holds them, lets the
// audio thread hand them over (and those that come within `linger` of the last), and closes the
// device; again while beeps came as it closed.
void DesktopBeeper::Sound() {
  std::unique_lock lock(mutex);
  while (waiting > 0) {
    lock.unlock();
    std::string error;
    const SDL_AudioDeviceID device = OpenDevice(&DesktopBeeper::Fill, this, error);
    if (device == 0) {
      lock.lock();
      failed = true;
      waiting = 0;
      std::fprintf(stderr, "mira: no sound device (%s); the beep is silent\n", error.c_str());
      break;
    }
    SDL_PauseAudioDevice(device, 0);
    const auto opened = std::chrono::steady_clock::now();
    lock.lock();
    changed.wait(lock, [this] { return waiting == 0; });
    bool slow = std::chrono::steady_clock::now() - opened > slowDevice;
    while (changed.wait_for(lock, linger, [this] { return waiting > 0 || ending; }) && !ending)
      changed.wait(lock, [this] { return waiting == 0; });
    closing = true;
    lock.unlock();
    const auto closed = std::chrono::steady_clock::now();
    CloseDevice(device);
    slow = slow || std::chrono::steady_clock::now() - closed > slowDevice;
    lock.lock();
    linger = slow ? slowDeviceLinger : std::chrono::milliseconds{0};
    closing = false;
  }
  helperRuns = false;
}

void DesktopBeeper::Fill(void* self, Uint8* stream, int bytes) {
  DesktopBeeper& beeper = *static_cast<DesktopBeeper*>(self);
  int16_t* const samples = reinterpret_cast<int16_t*>(stream);
  const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(int16_t);
  std::size_t filled = 0;
  std::lock_guard lock(beeper.mutex);
  while (!beeper.closing && beeper.waiting > 0 && filled < count) {
    if (beeper.played == 0 && beeper.trace) TraceSound(SteadyMicros() - beeper.askedAt[0]);
    const std::size_t taken = std::min(count - filled, beeper.wave.size() - beeper.played);
    std::copy_n(beeper.wave.begin() + static_cast<std::ptrdiff_t>(beeper.played), taken,
                samples + filled);
    filled += taken;
    beeper.played += taken;
    if (beeper.played < beeper.wave.size()) break;
    beeper.played = 0;
    std::rotate(beeper.askedAt.begin(), beeper.askedAt.begin() + 1, beeper.askedAt.end());
    if (--beeper.waiting == 0) beeper.changed.notify_one();
  }
  std::fill(samples + filled, samples + count, int16_t{0});
}

}  // namespace device
