// The desktop back end: the screen in an SDL2 window, keyboard and mouse in, waits that input ends.
#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/backends/desktop.h"
#include "device/backends/desktop_gamepad.h"
#include "device/backends/desktop_keys.h"
#include "device/backends/desktop_notice.h"
#include "device/backends/desktop_places.h"
#include "device/backends/desktop_sdl_start.h"
#include "device/backends/desktop_sound.h"
#include "device/backends/desktop_title.h"
#include "device/backends/desktop_trace.h"
#include "device/backends/desktop_window.h"
#include "device/backends/desktop_window_place.h"
#include "device/clock.h"
#include "device/cp932.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/notices.h"
#include "device/screen.h"
#include "host/output_file.h"
#include "host/png_file.h"
#include "host/settings_file.h"

namespace device {
namespace {

constexpr int64_t frameMicros = 16'667;  // at most one frame per display refresh

// The smallest rectangle holding both.
ScreenRect Joined(const ScreenRect& one, const ScreenRect& other) {
  if (one.Empty()) return other;
  if (other.Empty()) return one;
  const int left = std::min(one.x, other.x), top = std::min(one.y, other.y);
  const int right = std::max(one.x + one.width, other.x + other.width);
  const int bottom = std::max(one.y + one.height, other.y + other.height);
  return {left, top, right - left, bottom - top};
}

bool Overlap(const ScreenRect& one, const ScreenRect& other) {
  return !one.Empty() && !other.Empty() && one.x < other.x + other.width &&
         other.x < one.x + one.width && one.y < other.y + other.height &&
         other.y < one.y + one.height;
}

class DesktopBackend final : public Backend {
 public:
  // --fullscreen and --mute hold for this run; F11, F9 and --integer-scaling are kept for the
  // next ones.
  explicit DesktopBackend(const DesktopOptions& options)
      : hasMouse(options.hasMouse),
        fullscreen(options.fullscreen || settings.Get("fullscreen") == "yes"),
        muted(options.mute || settings.Get("sound") == "off"),
        integerScaling(options.integerScaling.value_or(settings.Get("integer-scaling") == "yes")),
        title(options.title, options.soundOffMark) {
    if (!sdl.up || !OnADisplay()) return;
    DesktopOptions opening = options;
    opening.fullscreen = fullscreen;
    window.reset(OpenGameWindow(opening, RestoredWindowPlace(settings)));
    if (window) renderer.reset(OpenGameRenderer(window.get()));
    if (renderer)
      picture = std::make_unique<WindowPicture>(window.get(), renderer.get(), integerScaling);
    if (!picture || !picture->Ready()) return;
    // Kept only now that the window is up: a run refused for want of a display writes nothing.
    if (options.integerScaling &&
        settings.Get("integer-scaling") != (integerScaling ? "yes" : "no"))
      settings.Set({{"integer-scaling", integerScaling ? "yes" : "no"}});
    SDL_StopTextInput();  // keys come from key symbols (see KeyMeaning) until TextInput
    beeper = std::make_unique<DesktopBeeper>(false, tracing);
    title.SetMuted(muted);
    ShowTitle();
    ready = true;
  }

  ~DesktopBackend() override {
    if (ready) settings.Set(WindowPlace(window.get()));
  }

  bool Ready() const { return ready; }

  bool HasMouse() override { return hasMouse; }
  WaitKind Waits() const override { return WaitKind::wallClock; }

  void TakeEvents() override {
    HandlePendingEvents();
    StandStillWhileMinimised();
    TimedEvents(NowMicros());
    PresentIfDue(NowMicros());
  }

  int64_t PassTime(int64_t micros) override {
    const int64_t start = NowMicros();
    int64_t end = start + micros;
    // A frame due just after the end is waited for: the clock asks up to a frame's slot.
    const int64_t slot = lastPresentMicros + frameMicros;
    if (FramePending() && slot <= end + 1000) end = std::max(end, slot);
    bool input = false;
    for (;;) {
      input = StandStillWhileMinimised() || input;
      int64_t now = NowMicros();
      input = TimedEvents(now) || input;
      PresentIfDue(now);
      if (input || end - now < 500) break;
      int64_t until = FramePending() ? std::min(end, lastPresentMicros + frameMicros) : end;
      until = NextTimedEvent(until);
      int timeoutMs = static_cast<int>((std::max<int64_t>(until - now, 0) + 999) / 1000);
      FollowPointer();
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, timeoutMs) != 1) continue;
      input = Handle(event);
      input = HandlePendingEvents() || input;
    }
    return NowMicros() - start;
  }

  int64_t FrameDueInMicros() override {
    if (Blank()) return -1;
    if (mustPresent) return 0;
    if (!FramePending()) return -1;
    return std::max<int64_t>(0, lastPresentMicros + frameMicros - NowMicros());
  }

  double SecondsSinceMidnight() override {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole, &local);
    const double fraction = duration<double>(now - system_clock::from_time_t(whole)).count();
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
  }

  // F9's silence is the back end's: a muted beep never reaches the beeper, which opens no sound
  // device before its first beep.
  void Beep() override {
    if (!muted) beeper->Beep();
  }

  // The window's pointer follows the program's after the next frame or before the next wait (see
  // FollowPointer); the program sees its pointer where it put it at once.
  void ShowPointer(bool shown) override { pointerShown = shown; }

  void WarpPointer(int x, int y) override {
    warpTo = SDL_Point{x, y};
    input::PointerMoved(x, y);
  }

  // Only while a name is typed: text input left on would have SDL make text of every key.
  void TextInput(bool on) override {
    textInput = on;
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

 private:
  int64_t NowMicros() const {
    return static_cast<int64_t>(double(SDL_GetPerformanceCounter() - clockOrigin) * microsPerTick);
  }

  bool FramePending() const { return ScreenVersion() != presentedVersion; }
  // Nothing is shown before the program first draws: the window's first frame is the first
  // screen, not the blank machine (which an exposure at the start would otherwise show).
  bool Blank() const { return ScreenVersion() == blankVersion; }

  // Showing, hiding and warping the pointer are requests to the X server, a warp two round trips
  // (SDL asks for the pointer device, then syncs): done when asked, they would stand between an
  // input and the frame it brings, as screens that reset the mouse do.
  void FollowPointer() {
    if (pointerShown != windowPointerShown) {
      SDL_ShowCursor(pointerShown ? SDL_ENABLE : SDL_DISABLE);
      windowPointerShown = pointerShown;
    }
    if (!warpTo) return;
    if (SDL_GetMouseFocus() == window.get()) {
      // The middle of the screen pixel, so the motion the warp causes maps back to it.
      const SDL_Point point = picture->WindowPointOf(warpTo->x, warpTo->y);
      SDL_WarpMouseInWindow(window.get(), point.x, point.y);
    }
    warpTo.reset();
  }

  // The frame to compose into; one that does not hold what was composed into it last is
  // composed and shown whole.
  std::span<uint32_t, screen::width * screen::height> Frame() {
    const WindowPicture::Frame composing = picture->ComposingFrame();
    if (!composing.kept) {
      presentedVersion = nothingComposed;
      mustPresent = true;
    }
    return composing.pixels;
  }

  // Composes only what changed since the last present and shows it (see WindowPicture), with
  // the notice over it. Exposure, a resize, fullscreen or a lost texture show everything; a
  // notice's coming and going show at once what it covers.
  void PresentIfDue(int64_t now) {
    if (Blank()) return;
    if (!mustPresent && noticeDamage.Empty() &&
        !(FramePending() && now - lastPresentMicros >= frameMicros))
      return;
    const std::span frame = Frame();
    const uint64_t taken = ScreenVersion();
    ScreenRect changed = Joined(ComposeChanges(frame, presentedVersion), noticeDamage);
    presentedVersion = taken;
    noticeDamage = {};
    const bool whole =
        mustPresent || (changed.width == screen::width && changed.height == screen::height);
    if (notice.Shown() && (whole || Overlap(changed, notice.Area()))) {
      // The band darkens what is under it: drawn over the screen as it is, never over itself.
      ComposeFrame(frame);
      notice.DrawOnto(frame);
      changed = Joined(changed, notice.Area());
    }
    if (!whole && changed.Empty()) return;
    const SDL_Rect rect = whole ? SDL_Rect{0, 0, screen::width, screen::height}
                                : SDL_Rect{changed.x, changed.y, changed.width, changed.height};
    picture->Show(frame, rect, whole);
    lastPresentMicros = now;
    mustPresent = false;
    if (tracing)
      Trace("frame", std::count_if(frame.begin(), frame.end(), [](uint32_t p) { return p != 0; }));
    FollowPointer();
    gamepads.Start();  // after the first frame: the start does not wait for its scan
  }

  // Handles every waiting event; true when one of them was input for the program.
  bool HandlePendingEvents() {
    SDL_PumpEvents();
    bool input = false;
    SDL_Event events[16];
    int count = 0;
    while ((count = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
      for (int i = 0; i < count; ++i) input |= Handle(events[i]);
    return input;
  }

  // One event; true when it was input for the program (it then ends a wait).
  bool Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: input::QuitWished(); return true;
      case SDL_WINDOWEVENT: return HandleWindowEvent(event.window);
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        picture->Remake();
        mustPresent = true;
        return false;
      case SDL_KEYDOWN: return HandleKey(event.key);
      case SDL_KEYUP: input::KeyReleased(KeySource(event.key)); return false;
      case SDL_TEXTINPUT: return HandleText(event.text.text);
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION: return Act(gamepads.Handle(event, NowMicros()));
      case SDL_MOUSEMOTION: PointerAt(event.motion.x, event.motion.y); return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
          return false;
        PointerAt(event.button.x, event.button.y);
        const auto button = event.button.button == SDL_BUTTON_LEFT ? input::MouseButton::left
                                                                   : input::MouseButton::right;
        input::PointerButton(button, event.type == SDL_MOUSEBUTTONDOWN);
        Trace("input");
        return true;
      }
      default: return false;
    }
  }

  bool HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: minimised = true; return false;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
        minimised = false;
        mustPresent = true;
        return false;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        picture->Refit();
        mustPresent = true;
        return false;
      case SDL_WINDOWEVENT_CLOSE: input::QuitWished(); return true;
      default: return false;
    }
  }

  // While the window is minimised the program's time stands still, as on a hidden web page:
  // nothing it does could be seen, so it waits here for the window to come back, and no block
  // falls and no beep sounds meanwhile. Input (a wish to quit among it) lets the program take it:
  // true then.
  bool StandStillWhileMinimised() {
    while (minimised) {
      SDL_Event event;
      if (SDL_WaitEvent(&event) == 1 && Handle(event)) return true;
    }
    return false;
  }

  // A key of the keyboard by its place on it, which its release names too, whatever the modifiers.
  static std::string KeySource(const SDL_KeyboardEvent& event) {
    return "key " + std::to_string(event.keysym.scancode);
  }

  bool HandleKey(const SDL_KeyboardEvent& event) {
    textKey = {KeySource(event), event.repeat != 0};
    return Act(KeyMeaning(event.keysym.sym, static_cast<SDL_Keymod>(event.keysym.mod), textInput),
               textKey.source, textKey.repeat);
  }

  // Text input's characters, each a key typed; their keys' presses gave nothing (KeyMeaning).
  // SDL sends a key's text right after its press (or repeat), so the text is that key's.
  bool HandleText(const char* text) {
    bool input = false;
    for (const char c : PrintableText(text))
      input = Act({DesktopKey::Kind::typed, std::string(1, c)}, textKey.source, textKey.repeat) ||
              input;
    return input;
  }

  // Keys from a game controller.
  bool Act(const std::vector<PadKey>& keys) {
    bool input = false;
    for (const PadKey& key : keys) {
      if (key.change == PadKey::Change::release)
        input::KeyReleased(key.control);
      else
        input = Act(key.meaning, key.control, key.change == PadKey::Change::repeat) || input;
    }
    return input;
  }

  // A key acted on; true when it was input for the program. The window's keys and STOP act once
  // per press, never at a repeat.
  bool Act(const DesktopKey& meaning, std::string_view source, bool repeat) {
    const bool first = !repeat;
    switch (meaning.kind) {
      case DesktopKey::Kind::none: return false;
      case DesktopKey::Kind::mute:
        if (first) ToggleMute();
        return false;
      case DesktopKey::Kind::fullscreen:
        if (first) ToggleFullscreen();
        return false;
      case DesktopKey::Kind::screenshot:
        if (first) SaveScreenshot();
        return false;
      case DesktopKey::Kind::quit: input::QuitWished(); return true;
      case DesktopKey::Kind::stop:
        if (!first) return false;
        input::StopKeyHit();
        break;
      case DesktopKey::Kind::typed: input::KeyPressed(source, meaning.code, repeat); break;
    }
    Trace("input");
    return true;
  }

  void PointerAt(int x, int y) {
    const SDL_Point at = picture->ScreenPixelAt(x, y);
    input::PointerMoved(at.x, at.y);
  }

  // What comes due with time alone: a held direction's repeat, the end of the title's note and
  // of the notice.
  bool TimedEvents(int64_t now) {
    if (title.Expire(now)) ShowTitle();
    const ScreenRect covered = notice.Area();
    if (notice.Expire(now)) Uncover(covered);
    return Act(gamepads.Repeats(now));
  }

  // The earlier of a wait's end and the next of those moments.
  int64_t NextTimedEvent(int64_t until) const {
    return std::min({until, gamepads.NextRepeat().value_or(until),
                     title.NextChange().value_or(until), notice.End().value_or(until)});
  }

  // A notice over the screen from now, in place of the one shown; presented at once.
  void ShowNotice(const std::vector<std::string>& lines) {
    Uncover(notice.Area());
    notice.Show(lines, NowMicros());
    noticeDamage = Joined(noticeDamage, notice.Area());
  }

  // The frame as the game has it where a notice was: composed again whole (composing the changed
  // cells would leave the band on the others), and shown at the next present with the changes
  // not yet shown.
  void Uncover(const ScreenRect& covered) {
    if (covered.Empty()) return;
    const std::span frame = Frame();
    const uint64_t taken = ScreenVersion();
    noticeDamage = Joined(Joined(noticeDamage, covered), ChangedSince(presentedVersion));
    ComposeFrame(frame);
    presentedVersion = taken;
  }

  void ShowTitle() { SDL_SetWindowTitle(window.get(), title.Text().c_str()); }

  void ToggleMute() {
    muted = !muted;
    title.SetMuted(muted);
    ShowTitle();
    settings.Set({{"sound", muted ? "off" : "on"}});
    const NoticeTexts& texts = GivenNoticeTexts();
    ShowNotice({muted ? texts.soundOff : texts.soundOn});
  }

  void ToggleFullscreen() {
    // The window's own place is kept before fullscreen hides it, and given back after (a
    // window manager gives back the place it knew, not the one of the last run).
    if (!fullscreen) settings.Set(WindowPlace(window.get()));
    fullscreen = !fullscreen;
    settings.Set({{"fullscreen", fullscreen ? "yes" : "no"}});
    SDL_SetWindowFullscreen(window.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!fullscreen) PlaceWindow(window.get(), settings);
    mustPresent = true;
    const NoticeTexts& texts = GivenNoticeTexts();
    ShowNotice({fullscreen ? texts.fullscreenOn : texts.fullscreenOff});
  }

  // F10: the screen as composed, 640x400, into the user's pictures folder. Composed apart from
  // the window's frame, which may hold a notice and changes not yet shown.
  void SaveScreenshot() {
    std::vector<uint32_t> shot(screen::width * screen::height);
    ComposeFrame(std::span<uint32_t, screen::width * screen::height>(shot));
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stem[32];
    std::strftime(stem, sizeof stem, "mira-%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder = PicturesFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::optional<std::vector<uint8_t>> encoded =
        png::Encode(screen::width, screen::height, shot);
    // A second shot within the same second gets a name of its own (mira-…-2.png).
    const host::NewOutputFile written =
        encoded
            ? host::WriteNewOutputFile(
                  folder, stem, ".png",
                  std::string_view(reinterpret_cast<const char*>(encoded->data()), encoded->size()))
            : host::NewOutputFile{folder / (std::string(stem) + ".png"), "cannot encode"};
    const std::filesystem::path& file = written.file;
    const NoticeTexts& texts = GivenNoticeTexts();
    if (written.problem.empty()) {
      std::fprintf(stderr, "mira: screenshot saved as %s\n", file.c_str());
      title.ShowNote(file.string(), NowMicros());
      ShowNotice({texts.shotSaved, cp932::FromUtf8(file.string())});
    } else {
      std::fprintf(stderr, "mira: cannot write the screenshot %s: %s\n", file.c_str(),
                   written.problem.c_str());
      title.ShowNote("cannot write " + file.string(), NowMicros());
      ShowNotice({texts.shotNotSaved, cp932::FromUtf8(file.string())});
    }
    ShowTitle();
  }

  SdlLibrary sdl;
  DesktopGamepads gamepads;
  host::SettingsFile settings{host::SettingsFilePath()};
  SdlPointer<SDL_Window> window;
  SdlPointer<SDL_Renderer> renderer;
  std::unique_ptr<WindowPicture> picture;  // before the renderer goes
  std::unique_ptr<DesktopBeeper> beeper;
  bool hasMouse, fullscreen, muted, integerScaling, ready = false;
  WindowTitle title;
  ScreenNotice notice;
  ScreenRect noticeDamage;  // what the notice's coming or going left to show, at once

  const uint64_t clockOrigin = SDL_GetPerformanceCounter();
  const double microsPerTick = 1e6 / double(SDL_GetPerformanceFrequency());
  int64_t lastPresentMicros = -frameMicros;
  uint64_t presentedVersion = nothingComposed;
  const uint64_t blankVersion = ScreenVersion();
  bool mustPresent = false;
  bool minimised = false;
  bool textInput = false;  // printable keys come as text events (TextInput)
  // The key last pressed or repeated, whose text the next text event is.
  struct {
    std::string source;
    bool repeat = false;
  } textKey;
  // The mouse driver's pointer as the program last set it (hidden at first), and the window's
  // as last shown (SDL's, shown at first: hiding it loads the desktop's pointer theme, which
  // waits for the first frame as the rest does).
  bool pointerShown = false, windowPointerShown = true;
  std::optional<SDL_Point> warpTo;
};

}  // namespace

std::unique_ptr<Backend> MakeDesktopBackend(const DesktopOptions& options) {
  PrepareSdlStart(options.title);
  auto backend = std::make_unique<DesktopBackend>(options);
  if (!backend->Ready()) {
    std::fprintf(stderr, "mira: cannot open a window: %s\n", SDL_GetError());
    return nullptr;
  }
  return backend;
}

}  // namespace device
