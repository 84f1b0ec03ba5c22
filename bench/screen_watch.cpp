// Times what a player sees, from outside the program: it reads the whole X screen through shared
// memory (MIT-SHM) about every millisecond and compares it with the screen before.
//   screen_watch content PIXELS HOLD_MS COMMAND [ARGUMENT...]
//     starts COMMAND and prints "first_content_ms M": the time from just before its exec to the
//     first screen with PIXELS or more pixels that changed and are not black; keeps COMMAND
//     HOLD_MS longer, then ends it (SIGTERM) and waits for it.
//   screen_watch key KEYS PIXELS
//     presses and releases KEYS (X key names joined by "+", e.g. ctrl+c, Return, a) through XTest
//     and prints "key_to_screen_ms M": the time from the press to the first reading with PIXELS or
//     more pixels changed in the window that has the keyboard.
// It gives up after 10 s (content) or 2 s (key) with status 1 and says so on stderr.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A part of the screen (the root window), read again on each Read().
struct Area {
  int x, y;
  unsigned width, height;
};

class ScreenReader {
 public:
  ScreenReader(Display* display, Area area) : display(display), area(area) {
    const int screen = DefaultScreen(display);
    root = RootWindow(display, screen);
    image = XShmCreateImage(display, DefaultVisual(display, screen),
                            unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr, &shared,
                            area.width, area.height);
    shared.shmid =
        shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * area.height, IPC_CREAT | 0600);
    shared.shmaddr = image->data = static_cast<char*>(shmat(shared.shmid, nullptr, 0));
    shared.readOnly = False;
    XShmAttach(display, &shared);
    XSync(display, False);
    shmctl(shared.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    count = size_t(image->bytes_per_line / 4) * area.height;
  }
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;
  ~ScreenReader() {
    XShmDetach(display, &shared);
    XDestroyImage(image);
    shmdt(shared.shmaddr);
  }

  // The screen as it is now (32-bit pixels: the depth-24 visuals of Xvfb and every desktop).
  const uint32_t* Read() {
    XShmGetImage(display, root, image, area.x, area.y, AllPlanes);
    return reinterpret_cast<const uint32_t*>(image->data);
  }
  size_t Count() const { return count; }

 private:
  Display* display;
  Area area;
  Window root{};
  XShmSegmentInfo shared{};
  XImage* image = nullptr;
  size_t count = 0;
};

// How many pixels of `now` differ from `before` (and, with `litOnly`, are not black), counted up
// to `enough`.
size_t Changed(const uint32_t* before, const uint32_t* now, size_t count, size_t enough,
               bool litOnly) {
  size_t changed = 0;
  for (size_t i = 0; i < count && changed < enough; ++i) {
    const bool lit = !litOnly || (now[i] & 0xffffffu) != 0;
    changed += size_t(now[i] != before[i] && lit);
  }
  return changed;
}

// Reads the screen until `enough` pixels changed from `before`: the milliseconds since `start`,
// or a negative number after `timeoutMs`.
double WaitForChange(ScreenReader& reader, const std::vector<uint32_t>& before, size_t enough,
                     bool litOnly, Clock::time_point start, double timeoutMs) {
  while (MillisSince(start) < timeoutMs) {
    const uint32_t* now = reader.Read();
    if (Changed(before.data(), now, reader.Count(), enough, litOnly) >= enough) {
      return MillisSince(start);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return -1;
}

Area WholeScreen(Display* display) {
  const int screen = DefaultScreen(display);
  return {0, 0, unsigned(DisplayWidth(display, screen)), unsigned(DisplayHeight(display, screen))};
}

// The window that has the keyboard, on the screen: the least to read after a key (a reading of
// the whole screen takes longer than the program's answer). With no window manager the keyboard
// goes to the window under the pointer. The whole screen when no window has it.
Area FocusedArea(Display* display) {
  const Area screen = WholeScreen(display);
  Window focus = None, child = None;
  int revert = 0, x = 0, y = 0;
  XWindowAttributes attributes{};
  XGetInputFocus(display, &focus, &revert);
  if (focus == PointerRoot) {
    Window root = None;
    int rootX = 0, rootY = 0;
    unsigned buttons = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &focus, &rootX, &rootY, &x, &y,
                  &buttons);
  }
  if (focus == None || !XGetWindowAttributes(display, focus, &attributes) ||
      !XTranslateCoordinates(display, focus, attributes.root, 0, 0, &x, &y, &child)) {
    return screen;
  }
  const int right = std::min(x + attributes.width, int(screen.width));
  const int bottom = std::min(y + attributes.height, int(screen.height));
  x = std::max(x, 0), y = std::max(y, 0);
  if (right <= x || bottom <= y) return screen;
  return {x, y, unsigned(right - x), unsigned(bottom - y)};
}

std::vector<uint32_t> Snapshot(ScreenReader& reader) {
  const uint32_t* now = reader.Read();
  return {now, now + reader.Count()};
}

int Content(Display* display, size_t enough, int holdMs, char** command) {
  ScreenReader reader(display, WholeScreen(display));
  const std::vector<uint32_t> before = Snapshot(reader);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }
  const double ms = WaitForChange(reader, before, enough, true, start, 10000);
  std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
  kill(child, SIGTERM);
  int status = 0;
  for (int tries = 0; waitpid(child, &status, WNOHANG) == 0; ++tries) {
    if (tries == 300) kill(child, SIGKILL);  // 3 s to end of its own
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ms < 0) {
    std::fprintf(stderr, "screen_watch: no content from %s within 10 s\n", command[0]);
    return 1;
  }
  std::printf("first_content_ms %.2f\n", ms);
  return 0;
}

// XTest's library comes with xdotool, which the benchmarks need anyway; its headers are a
// development package nothing else here needs, so its one function is looked up at run time.
using FakeKeyEvent = int (*)(Display*, unsigned keycode, Bool press, unsigned long delay);

int Key(Display* display, const std::string& keys, size_t enough) {
  void* library = dlopen("libXtst.so.6", RTLD_NOW);
  auto fakeKey = library == nullptr
                     ? nullptr
                     : reinterpret_cast<FakeKeyEvent>(dlsym(library, "XTestFakeKeyEvent"));
  if (fakeKey == nullptr) {
    std::fprintf(stderr, "screen_watch: no XTest library (libXtst.so.6)\n");
    return 1;
  }
  std::vector<unsigned> codes;
  for (size_t from = 0; from <= keys.size();) {
    size_t to = keys.find('+', from);
    if (to == std::string::npos) to = keys.size();
    std::string name = keys.substr(from, to - from);
    if (name == "ctrl" || name == "shift" || name == "alt") {
      name = name == "ctrl" ? "Control_L" : name == "shift" ? "Shift_L" : "Alt_L";
    }
    const unsigned code = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
    if (code == 0) {
      std::fprintf(stderr, "screen_watch: no key %s\n", name.c_str());
      return 1;
    }
    codes.push_back(code);
    from = to + 1;
  }
  ScreenReader reader(display, FocusedArea(display));
  const std::vector<uint32_t> before = Snapshot(reader);
  const Clock::time_point start = Clock::now();
  for (const unsigned code : codes) fakeKey(display, code, True, 0);
  for (auto code = codes.rbegin(); code != codes.rend(); ++code) fakeKey(display, *code, False, 0);
  XFlush(display);
  const double ms = WaitForChange(reader, before, enough, false, start, 2000);
  if (ms < 0) {
    std::fprintf(stderr, "screen_watch: the screen did not change within 2 s of %s\n",
                 keys.c_str());
    return 1;
  }
  std::printf("key_to_screen_ms %.2f\n", ms);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: screen_watch content PIXELS HOLD_MS COMMAND [ARGUMENT...]\n"
               "       screen_watch key KEYS PIXELS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];
  if ((mode != "content" || argc < 5) && (mode != "key" || argc != 4)) return Usage();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "screen_watch: no display with shared memory\n");
    return 1;
  }
  const int status = mode == "content" ? Content(display, std::strtoul(argv[2], nullptr, 10),
                                                 std::atoi(argv[3]), argv + 4)
                                       : Key(display, argv[2], std::strtoul(argv[3], nullptr, 10));
  XCloseDisplay(display);
  return status;
}
