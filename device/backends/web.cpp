// The web back end: canvas frames, keyboard, pointer and touch, Web Audio beeps, stored saves.
#include "device/backends/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "device/backends/web_keys.h"
#include "device/failure.h"
#include "device/input.h"
#include "device/screen.h"
#include "device/touch_targets.h"

// The page side. Everything lives in Module.miraPage; web/index.html provides the canvas #screen.
// clang-format off
EM_JS(void, WebSetUp, (), {
  const canvas = document.getElementById('screen');
  canvas.width = 640;
  canvas.height = 400;
  // The right button belongs to the program, not to a menu.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // A desynchronized canvas goes to the compositor without a frame of the page's own (style,
  // layout, paint, commit): about half of what a small change of the screen costs the browser.
  const page = {canvas, context: canvas.getContext('2d', {alpha: false, desynchronized: true}), wake: null, yields: [], audio: null};
  // A zero-delay yield: a message to ourselves comes back after the browser's pending work,
  // without the 4 ms minimum of nested timers.
  const channel = new MessageChannel();
  channel.port1.onmessage = () => { const resume = page.yields.shift(); if (resume) resume(); };
  page.port = channel.port2;
  Module.miraPage = page;
});

EM_ASYNC_JS(void, WebYield, (), {
  await new Promise((resolve) => {
    Module.miraPage.yields.push(resolve);
    Module.miraPage.port.postMessage(0);
  });
});

// Sleeps until the time is up or WebWake is called (an input event arrived). A timer's delay is
// whole milliseconds, cut down: rounded up instead, so that it never ends short of the time and
// leaves the rest to be spun off in zero-delay yields (about 140 a second on the credits).
EM_ASYNC_JS(void, WebWait, (double milliseconds), {
  await new Promise((resolve) => {
    const page = Module.miraPage;
    const done = () => { clearTimeout(timer); page.wake = null; resolve(); };
    const timer = setTimeout(done, Math.ceil(milliseconds));
    page.wake = done;
  });
});

// While the page is hidden (another tab over it, the screen off) the program's time stands still:
// no block falls and no beep sounds, and it carries on where it was once the page is shown again.
EM_JS(bool, WebPageHidden, (), { return document.visibilityState === 'hidden'; });

EM_ASYNC_JS(void, WebWaitUntilShown, (), {
  await new Promise((resolve) => {
    const shown = () => {
      if (document.visibilityState === 'hidden') return;
      document.removeEventListener('visibilitychange', shown);
      resolve();
    };
    document.addEventListener('visibilitychange', shown);
  });
});

// The page's language code (web/texts.js) into out, cut to size bytes; "ja" when it has none.
EM_JS(void, WebLanguageCode, (char* out, int size), {
  stringToUTF8(typeof miraLanguage === 'string' ? miraLanguage : 'ja', out, size);
});

EM_JS(void, WebWake, (), {
  if (Module.miraPage.wake) Module.miraPage.wake();
});

// Paints the rectangle (x, y, width, height) of the 640x400 RGBA pixels into the canvas, the
// rest as it was. The pixel view is made anew every frame: memory growth detaches the old one.
EM_JS(void, WebPresent, (const uint8_t* rgba, int x, int y, int width, int height), {
  const page = Module.miraPage;
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 400 * 4);
  page.context.putImageData(new ImageData(pixels, 640, 400), 0, 0, x, y, width, height);
  if (page.firstFrameAt === undefined) page.firstFrameAt = performance.now();
  page.frames = (page.frames || 0) + 1;
});

// The local time of day from performance.now() and the time of its last local midnight. A Date is
// made only when a second of performance time has passed since the last one or the day ran out,
// so midnight, a DST shift or a changed system clock shows within a second, and a clock read makes
// no garbage. The two clocks drift apart by milliseconds: a new Date that puts the time a little
// behind what was already read holds the time until it catches up, so a second's change is never
// seen twice (a fall, a cat's frame); a step back of a second or more is the clock's own (midnight,
// a DST shift, a clock set back) and shows as it is.
EM_JS(double, WebSecondsSinceMidnight, (), {
  const page = Module.miraPage;
  const now = performance.now();
  if (!(now - page.clockCheckedAt < 1000) || now - page.midnightAt >= 86400000) {
    const date = new Date();
    const sinceMidnight = date.getHours() * 3600000 + date.getMinutes() * 60000 + date.getSeconds() * 1000 + date.getMilliseconds();
    page.midnightAt = now - sinceMidnight;
    page.clockCheckedAt = now;
  }
  let seconds = (now - page.midnightAt) / 1000;
  if (seconds < page.clockRead && page.clockRead - seconds < 1) seconds = page.clockRead;
  page.clockRead = seconds;
  return seconds;
});

// The audio context is made at the first beep and suspended once the last beep has left the
// speaker (its end, the output's latency and a margin later): a running context costs the browser
// about 3 % of a core even when silent, and a game beeps every second. Resuming takes a few
// milliseconds. Browsers keep a context made before the player has done anything suspended, so
// input listeners resume one that a beep wants; a context that never ran is let go after 2 s.
EM_JS(void, WebBeep, (), {
  if (window.miraMuted) return;  // the page's mute button (web/touch_controls.js)
  const page = Module.miraPage;
  if (!page.audio) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    page.audio = new Context();
    page.sounding = 0;
  }
  const audio = page.audio;
  const Sleep = (after) => {
    clearTimeout(page.audioIdle);
    page.audioIdle = setTimeout(() => { page.audioIdle = null; audio.suspend(); }, after);
  };
  page.beeps = (page.beeps || 0) + 1;
  audio.resume();  // also when it still runs: a suspend asked for a moment ago may be under way
  Sleep(2000);
  const oscillator = audio.createOscillator();
  const gain = audio.createGain();
  oscillator.type = 'square';
  oscillator.frequency.value = 2000;
  gain.gain.value = 0.08;
  oscillator.connect(gain).connect(audio.destination);
  oscillator.start();
  oscillator.stop(audio.currentTime + 0.04);
  ++page.sounding;
  oscillator.onended = () => {
    gain.disconnect();
    if (--page.sounding === 0) Sleep(1000 * ((audio.baseLatency || 0) + (audio.outputLatency || 0)) + 50);
  };
});

EM_JS(void, WebResumeAudio, (), {
  const page = Module.miraPage;
  if (page.audio && page.audioIdle && page.audio.state === 'suspended') page.audio.resume();
});

// The page's controls follow what the program reads (web/touch_controls.js): the pointer is shown
// on every screen that takes clicks on its buttons and hidden in a game; text input is on while a
// name is typed.
EM_JS(void, WebShowPointer, (bool shown), {
  const canvas = Module.miraPage.canvas;
  canvas.style.cursor = shown ? 'default' : 'none';
  canvas.dispatchEvent(new CustomEvent('mira-pointer', {detail: shown}));
});

EM_JS(void, WebTextInput, (bool on), {
  Module.miraPage.canvas.dispatchEvent(new CustomEvent('mira-typing', {detail: on}));
});

// Stores a file the program wrote in the player's folder in the browser's storage and waits for
// the answer: 0, or the failure code of a save that did not get there (web/pre.js).
EM_ASYNC_JS(int, WebStoreFile, (const char* path), {
  return await Module.miraStoreFile(UTF8ToString(path));
});

// Whether memory holds the file as this tab last knew it: not when another tab said it saved the
// file since (web/pre.js).
EM_JS(bool, WebHasFile, (const char* path), {
  const name = UTF8ToString(path);
  return FS.analyzePath(name).exists && !Module.miraStorage.stale.has(name);
});

// Brings a file of the player's folder in from the browser's storage (web/pre.js).
EM_ASYNC_JS(void, WebFetchStoredFile, (const char* path), {
  await Module.miraFetchStoredFile(UTF8ToString(path));
});

// Waits until no other tab saves the file, holds their saves of it off until WebEndSave, and
// brings in the copy the storage has (web/pre.js).
EM_ASYNC_JS(void, WebBeginSave, (const char* path), {
  await Module.miraBeginSave(UTF8ToString(path));
});

EM_JS(void, WebEndSave, (const char* path), {
  Module.miraEndSave(UTF8ToString(path));
});

// A side file of the player's folder written or removed: kept in, or dropped from, the browser's
// storage as best it can (web/recording_pre.js).
EM_JS(void, WebSideFile, (const char* path, bool written), {
  Module.miraSideFile(UTF8ToString(path), written);
});

EM_JS(void, WebProgramEnded, (), {
  document.body.classList.add('ended');
});
// clang-format on

namespace device {
namespace {

constexpr double frameMilliseconds = 1000.0 / 60;
// A program that runs ahead of real time asks for input every thousand polls, many times within a
// millisecond: the browser's pending work is run for it only once this much real time has passed
// since it last ran, since nothing can have come in a moment ago.
constexpr double eventsEveryMilliseconds = 4;

constexpr const char* canvasId = "#screen";

class WebBackend final : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;

  bool HasMouse() override { return true; }
  WaitKind Waits() const override { return WaitKind::wallClock; }
  void TakeEvents() override;
  int64_t PassTime(int64_t micros) override;
  int64_t FrameDueInMicros() override;
  double SecondsSinceMidnight() override { return WebSecondsSinceMidnight(); }
  void Beep() override { WebBeep(); }
  void ShowPointer(bool shown) override { WebShowPointer(shown); }
  void TextInput(bool on) override { WebTextInput(on); }
  // A page cannot move the player's pointer: the driver reports the new position until the
  // pointer moves again.
  void WarpPointer(int, int) override {}
  // A save that did not reach the browser's storage is a failed save: the error dialog, whose
  // retry stores it again.
  void FileWritten(const std::string& path) override {
    while (int16_t code = static_cast<int16_t>(WebStoreFile(path.c_str()))) ReportFailure(code);
  }
  void FileToRead(const std::string& path) override {
    if (!WebHasFile(path.c_str())) WebFetchStoredFile(path.c_str());
  }
  void FileToReplace(const std::string& path) override { WebBeginSave(path.c_str()); }
  void SaveEnded(const std::string& path) override { WebEndSave(path.c_str()); }
  void SideFileWritten(const std::string& path) override { WebSideFile(path.c_str(), true); }
  void SideFileRemoved(const std::string& path) override { WebSideFile(path.c_str(), false); }

 private:
  static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* event, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);

  // An input event came in: a wait ends, and the first gesture lets sound play.
  void InputArrived();
  // Screen pixels from CSS pixels of the canvas as the page scales it (the scale may be
  // fractional), within the screen; none while the canvas has no size.
  static std::optional<ScreenPoint> OnScreen(long cssX, long cssY);
  // Shows the screen when it changed; PresentIfDue only once a frame is due.
  void Present(double now);
  void PresentIfDue(double now);
  // The program changed the screen since the last present. Nothing is shown before it first
  // draws: the page's first frame is the first screen, not the blank machine.
  bool FramePending() const {
    return ScreenVersion() != presentedVersion && ScreenVersion() != blankVersion;
  }

  std::vector<uint32_t> frame =
      std::vector<uint32_t>(screen::width * screen::height);  // as composed
  std::vector<uint32_t> canvas =
      std::vector<uint32_t>(screen::width * screen::height);  // as the canvas takes it
  uint64_t presentedVersion = nothingComposed;
  const uint64_t blankVersion = ScreenVersion();
  double lastPresent = -1e9;
  double pendingWorkRanAt = -1e9;  // when a yield or a wait last came back
  bool inputArrived = false;
};

WebBackend::WebBackend() {
  WebSetUp();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnKeyDown);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnKeyUp);
  emscripten_set_mousedown_callback(canvasId, this, true, OnMouse);
  emscripten_set_mousemove_callback(canvasId, this, true, OnMouse);
  // A release anywhere on the page counts, so a button never stays down.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, OnMouse);
  emscripten_set_touchstart_callback(canvasId, this, true, OnTouch);
  emscripten_set_touchmove_callback(canvasId, this, true, OnTouch);
  emscripten_set_touchend_callback(canvasId, this, true, OnTouch);
  emscripten_set_touchcancel_callback(canvasId, this, true, OnTouch);
}

// The exit's cleared screen is not shown: the page dims the last screen it showed under its
// play-again button.
WebBackend::~WebBackend() {
  emscripten_html5_remove_all_event_listeners();
  WebProgramEnded();
}

void WebBackend::InputArrived() {
  inputArrived = true;
  WebResumeAudio();
  WebWake();
}

EM_BOOL WebBackend::OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
  const WebKey meaning = WebKeyMeaning(event->key, {.shift = event->shiftKey != 0,
                                                    .control = event->ctrlKey != 0,
                                                    .alt = event->altKey != 0,
                                                    .meta = event->metaKey != 0});
  if (meaning.kind == WebKey::Kind::browsers) return false;
  if (meaning.kind == WebKey::Kind::stop) {
    if (!event->repeat) input::StopKeyHit();
  } else if (event->code[0] == '\0') {
    input::KeyTyped(meaning.code);  // a key of no known place (made up by the page): it acts
  } else {
    input::KeyPressed(event->code, meaning.code, event->repeat != 0);
  }
  static_cast<WebBackend*>(self)->InputArrived();
  return true;
}

// A key let go, by its place (KeyboardEvent.code) as its press named it; the browser keeps the
// event.
EM_BOOL WebBackend::OnKeyUp(int, const EmscriptenKeyboardEvent* event, void*) {
  if (event->code[0] != '\0') input::KeyReleased(event->code);
  return false;
}

std::optional<ScreenPoint> WebBackend::OnScreen(long cssX, long cssY) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(canvasId, &cssWidth, &cssHeight);
  if (cssWidth <= 0 || cssHeight <= 0) return std::nullopt;
  int x = static_cast<int>(double(cssX) * screen::width / cssWidth);
  int y = static_cast<int>(double(cssY) * screen::height / cssHeight);
  return ScreenPoint{std::clamp(x, 0, screen::width - 1), std::clamp(y, 0, screen::height - 1)};
}

EM_BOOL WebBackend::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto* backend = static_cast<WebBackend*>(self);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (event->button != 0 && event->button != 2) return false;
    input::PointerButton(event->button == 0 ? input::MouseButton::left : input::MouseButton::right,
                         false);
    backend->InputArrived();
    return false;
  }
  if (const auto at = OnScreen(event->targetX, event->targetY)) input::PointerMoved(at->x, at->y);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && (event->button == 0 || event->button == 2)) {
    input::PointerButton(event->button == 0 ? input::MouseButton::left : input::MouseButton::right,
                         true);
  }
  backend->InputArrived();
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN;
}

// A tap is the left button, pressed and released where the finger lands (or on the button it
// nearly hit).
EM_BOOL WebBackend::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto* backend = static_cast<WebBackend*>(self);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!touch.isChanged) continue;
    if (const auto at = OnScreen(touch.targetX, touch.targetY)) input::FingerAt(at->x, at->y);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) input::PointerButton(input::MouseButton::left, true);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
      input::PointerButton(input::MouseButton::left, false);
  }
  backend->InputArrived();
  return true;  // no scrolling, and no mouse events made up from the touch
}

void WebBackend::PresentIfDue(double now) {
  if (now - lastPresent >= frameMilliseconds) Present(now);
}

// Composes only what changed since the last present and paints only that rectangle.
void WebBackend::Present(double now) {
  if (!FramePending()) return;
  const uint64_t version = ScreenVersion();
  const ScreenRect changed = ComposeChanges(
      std::span<uint32_t, screen::width * screen::height>(frame.data(), frame.size()),
      presentedVersion);
  presentedVersion = version;
  if (changed.Empty()) return;
  // 0x00RRGGBB to the canvas's bytes R, G, B, A (a little-endian word 0xAABBGGRR).
  for (int y = changed.y; y < changed.y + changed.height; ++y) {
    const std::size_t start = std::size_t(y) * screen::width + std::size_t(changed.x);
    for (std::size_t i = start; i < start + std::size_t(changed.width); ++i) {
      const uint32_t pixel = frame[i];
      canvas[i] =
          0xff000000u | (pixel & 0x0000ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16);
    }
  }
  WebPresent(reinterpret_cast<const uint8_t*>(canvas.data()), changed.x, changed.y, changed.width,
             changed.height);
  lastPresent = now;
}

// Input reaches the program only while the browser runs its pending work: a yield that comes
// back at once.
void WebBackend::TakeEvents() {
  if (WebPageHidden()) WebWaitUntilShown();
  const double now = emscripten_get_now();
  PresentIfDue(now);
  if (now - pendingWorkRanAt < eventsEveryMilliseconds) return;
  WebYield();
  pendingWorkRanAt = emscripten_get_now();
  inputArrived = false;
}

int64_t WebBackend::PassTime(int64_t micros) {
  double start = emscripten_get_now();
  double deadline = start + double(micros) / 1000;
  // A frame due just after the end is waited for: the clock asks up to a frame's slot.
  const double slot = lastPresent + frameMilliseconds;
  if (FramePending() && slot <= deadline + 1) deadline = std::max(deadline, slot);
  for (double now = start; !inputArrived && now < deadline; now = emscripten_get_now()) {
    if (WebPageHidden()) WebWaitUntilShown();
    PresentIfDue(now);
    double until = deadline;
    if (FramePending()) until = std::min(until, lastPresent + frameMilliseconds);
    if (until - now >= 1) {
      WebWait(until - now);
    } else {
      WebYield();
    }
    pendingWorkRanAt = emscripten_get_now();
  }
  double end = emscripten_get_now();
  PresentIfDue(end);
  inputArrived = false;
  return static_cast<int64_t>((end - start) * 1000);
}

int64_t WebBackend::FrameDueInMicros() {
  if (!FramePending()) return -1;
  return std::max<int64_t>(
      0, static_cast<int64_t>((lastPresent + frameMilliseconds - emscripten_get_now()) * 1000));
}

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() { return std::make_unique<WebBackend>(); }

std::string WebPageLanguage() {
  char code[16];
  WebLanguageCode(code, sizeof code);
  return code;
}

}  // namespace device
