// The window that shows a replayed run: its time paced to the wall clock, the watcher's keys.
#include "device/backends/desktop_watch.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <type_traits>
#include <utility>

#include "device/backends/desktop_sdl_start.h"
#include "device/backends/desktop_sound.h"
#include "device/backends/desktop_trace.h"
#include "device/backends/desktop_window.h"
#include "device/clock.h"
#include "device/failure.h"
#include "device/screen.h"

namespace device {
namespace {

constexpr int64_t frameMicros = 16'667;  // at most one frame per display refresh
// How much program time may pass between two looks at the wall clock and the window: half a
// frame in real time, so a frame is shown at most that late, and a still screen wakes the
// process 125 times a second (at four times as fast, a frame's time in program time).
constexpr int64_t paceStepMicros = 8'000;
// While the run goes unseen to where it is shown, the window is looked at this seldom.
constexpr int64_t unseenStepMicros = 1'000'000;
constexpr int fastSpeed = 4;
// Behind the wall clock by more than this (a stall, a slow machine), the run does not race to
// catch up: it goes on from now.
constexpr int64_t mostBehindMicros = 250'000;

class WatchBackend final : public Backend {
 public:
  WatchBackend(std::unique_ptr<Backend> watched, const WatchOptions& options)
      : run(std::move(watched)), shownFrom(options.shownFromMicros), beeper(options.window.mute) {
    if (!sdl.up || !OnADisplay()) return;
    window.reset(OpenGameWindow(options.window, std::nullopt));
    if (window) renderer.reset(OpenGameRenderer(window.get()));
    if (renderer)
      picture = std::make_unique<WindowPicture>(window.get(), renderer.get(),
                                                options.window.integerScaling.value_or(false));
    if (!picture || !picture->Ready()) return;
    SDL_StopTextInput();
    SDL_SetWindowTitle(window.get(), options.window.title.c_str());
    ready = true;
  }

  bool Ready() const { return ready; }

  bool HasMouse() override { return run->HasMouse(); }
  WaitKind Waits() const override { return WaitKind::virtualClock; }

  void TakeEvents() override {
    Watched([&] { run->TakeEvents(); });
    Pace();
  }

  int64_t PassTime(int64_t micros) override {
    const int64_t passed = Watched([&] { return run->PassTime(micros); });
    toldMicros += passed;
    Pace();
    return passed;
  }

  int64_t QuietMicros() const override {
    return std::min(run->QuietMicros(), std::max<int64_t>(0, nextLookMicros - toldMicros));
  }

  double SecondsSinceMidnight() override {
    return Watched([&] { return run->SecondsSinceMidnight(); });
  }

  void Beep() override {
    if (toldMicros >= shownFrom) beeper.Beep();
  }
  void ShowPointer(bool) override {}
  void WarpPointer(int, int) override {}

 private:
  int64_t NowMicros() const {
    return static_cast<int64_t>(double(SDL_GetPerformanceCounter() - clockOrigin) * microsPerTick);
  }

  // The wall time at which the program's present time is due.
  int64_t DueMicros() const { return anchorWall + (toldMicros - anchorProgram) / speed; }

  // From here on the program's time runs from now at the speed.
  void Anchor() {
    anchorWall = NowMicros();
    anchorProgram = toldMicros;
  }

  // Waits until the program's time is due on the wall clock, showing its frames as they come and
  // taking the watcher's keys; before the shown part, only looks at the keys now and then.
  void Pace() {
    if (toldMicros < nextLookMicros) return;
    if (toldMicros < shownFrom) {
      nextLookMicros = std::min(toldMicros + unseenStepMicros, shownFrom);
      HandlePendingEvents();
      return;
    }
    nextLookMicros = toldMicros + paceStepMicros;
    if (!shown) {
      shown = true;
      mustPresent = true;
      Anchor();
    }
    for (;;) {
      const int64_t now = NowMicros();
      if (!paused && now - DueMicros() > mostBehindMicros) Anchor();
      PresentIfDue(now);
      const int64_t until = std::min(
          paused ? now + 1'000'000 : DueMicros(),
          ScreenVersion() != presentedVersion ? lastPresentMicros + frameMicros : now + 1'000'000);
      if (!paused && DueMicros() - now < 500) return;
      SDL_Event event;
      const int timeoutMs = static_cast<int>((std::max<int64_t>(until - now, 0) + 999) / 1000);
      if (SDL_WaitEventTimeout(&event, timeoutMs) == 1) {
        Handle(event);
        HandlePendingEvents();
      }
    }
  }

  // A call of the run: where the run comes to its end, its last screen stays until the watcher
  // ends the watching; a run that went otherwise than its recording ends at once.
  template <class Call>
  std::invoke_result_t<Call> Watched(Call call) {
    try {
      return call();
    } catch (const ProgramExit& exit) {
      if (exit.status == 0) StayAtEnd();
      throw;
    }
  }

  void StayAtEnd() {
    Trace("at-end");
    mustPresent = true;
    for (;;) {
      PresentIfDue(NowMicros());
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 1000) != 1) continue;
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) ||
          (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE))
        return;
      if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) picture->Refit();
        mustPresent = true;
      }
    }
  }

  void PresentIfDue(int64_t now) {
    if (!mustPresent &&
        !(ScreenVersion() != presentedVersion && now - lastPresentMicros >= frameMicros))
      return;
    const uint64_t taken = ScreenVersion();
    const ScreenRect changed = ComposeChanges(frame, presentedVersion);
    presentedVersion = taken;
    const bool whole =
        mustPresent || (changed.width == screen::width && changed.height == screen::height);
    mustPresent = false;
    if (!whole && changed.Empty()) return;
    const SDL_Rect rect = whole ? SDL_Rect{0, 0, screen::width, screen::height}
                                : SDL_Rect{changed.x, changed.y, changed.width, changed.height};
    picture->Show(frame, rect, whole);
    lastPresentMicros = now;
    if (tracing)
      Trace("frame", std::count_if(frame.begin(), frame.end(), [](uint32_t p) { return p != 0; }));
  }

  void HandlePendingEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) Handle(event);
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: End();
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) End();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) picture->Refit();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN)
          mustPresent = shown;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        picture->Remake();
        mustPresent = shown;
        break;
      case SDL_KEYDOWN:
        if (event.key.repeat == 0) Steer(event.key.keysym.sym);
        break;
      default: break;
    }
  }

  // The watcher's keys; every other key is nobody's.
  void Steer(SDL_Keycode key) {
    switch (key) {
      case SDLK_ESCAPE: End();
      case SDLK_SPACE:
        paused = !paused;
        Trace(paused ? "paused" : "going-on");
        Anchor();
        break;
      case SDLK_RIGHT:
        speed = speed == 1 ? fastSpeed : 1;
        Trace(speed == 1 ? "real-time" : "fast");
        Anchor();
        break;
      default: break;
    }
  }

  [[noreturn]] void End() {
    Trace("ended");
    throw ProgramExit{0};
  }

  SdlLibrary sdl;
  std::unique_ptr<Backend> run;
  SdlPointer<SDL_Window> window;
  SdlPointer<SDL_Renderer> renderer;
  std::unique_ptr<WindowPicture> picture;  // before the renderer goes
  const int64_t shownFrom;
  DesktopBeeper beeper;
  std::array<uint32_t, screen::width * screen::height> frame;
  bool ready = false, shown = false, mustPresent = false, paused = false;
  int speed = 1;

  const uint64_t clockOrigin = SDL_GetPerformanceCounter();
  const double microsPerTick = 1e6 / double(SDL_GetPerformanceFrequency());
  int64_t toldMicros = 0;      // the program time the run has been told of
  int64_t nextLookMicros = 0;  // when Pace next looks at the wall clock and the window
  int64_t anchorWall = 0, anchorProgram = 0;
  int64_t lastPresentMicros = -frameMicros;
  uint64_t presentedVersion = nothingComposed;
};

}  // namespace

std::unique_ptr<Backend> MakeWatchBackend(std::unique_ptr<Backend> run,
                                          const WatchOptions& options) {
  PrepareSdlStart(options.window.title);
  auto backend = std::make_unique<WatchBackend>(std::move(run), options);
  if (!backend->Ready()) {
    std::fprintf(stderr, "mira: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  return backend;
}

}  // namespace device
