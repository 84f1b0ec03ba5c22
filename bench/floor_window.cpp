// The floor for the desktop benchmark: the least an X program showing a 640x400 picture can do.
// It maps its window, draws one frame, then sleeps in XNextEvent; a key or a click draws the next
// frame. It writes the game's trace lines (MIRA_TRACE_FRAMES) to stderr: "mira-trace frame|input
// <wall clock µs> <µs since start>".
// Usage: floor_window [SCALE]   (the window is 640x400 times SCALE, default 1)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

int64_t Micros(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return int64_t{now.tv_sec} * 1'000'000 + now.tv_nsec / 1000;
}

const int64_t startMicros = Micros(CLOCK_MONOTONIC);

void Trace(const char* what) {
  std::fprintf(stderr, "mira-trace %s %lld %lld\n", what,
               static_cast<long long>(Micros(CLOCK_REALTIME)),
               static_cast<long long>(Micros(CLOCK_MONOTONIC) - startMicros));
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "usage: floor_window [SCALE 1-8]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "floor_window: cannot open the display\n");
    return 1;
  }
  const int width = 640 * scale, height = 400 * scale;
  const int screen = DefaultScreen(display);
  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                      unsigned(height), 0, BlackPixel(display, screen),
                                      BlackPixel(display, screen));
  // The benchmark finds windows by a class containing "mira".
  XClassHint classHint{const_cast<char*>("mira-floor"), const_cast<char*>("mira-floor")};
  XSetClassHint(display, window, &classHint);
  XStoreName(display, window, "floor window");
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonPressMask);
  XMapWindow(display, window);

  // One frame is a whole picture handed to the server, as the game's frames are: through shared
  // memory (MIT-SHM) as SDL's software renderer does, or else over the connection.
  Visual* visual = DefaultVisual(display, screen);
  const unsigned depth = unsigned(DefaultDepth(display, screen));
  XShmSegmentInfo shared{};
  XImage* image = nullptr;
  std::vector<uint32_t> ownPixels;
  if (XShmQueryExtension(display)) {
    image = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &shared, unsigned(width),
                            unsigned(height));
    shared.shmid =
        shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    shared.shmaddr = image->data = static_cast<char*>(shmat(shared.shmid, nullptr, 0));
    shared.readOnly = False;
    XShmAttach(display, &shared);
    XSync(display, False);
    shmctl(shared.shmid, IPC_RMID, nullptr);  // gone once both sides detach
  } else {
    ownPixels.resize(size_t(width) * size_t(height));
    image =
        XCreateImage(display, visual, depth, ZPixmap, 0, reinterpret_cast<char*>(ownPixels.data()),
                     unsigned(width), unsigned(height), 32, 0);
  }
  uint32_t* pixels = reinterpret_cast<uint32_t*>(image->data);
  GC gc = DefaultGC(display, screen);
  uint32_t colour = 0x00eeeeee;
  auto draw = [&] {
    std::fill(pixels, pixels + size_t(width) * size_t(height), colour);
    if (ownPixels.empty()) {
      XShmPutImage(display, window, gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height),
                   False);
    } else {
      XPutImage(display, window, gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    }
    XSync(display, False);  // the frame has reached the server
    Trace("frame");
  };

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case Expose:
        if (event.xexpose.count == 0) draw();
        break;
      case KeyPress:
      case ButtonPress:
        Trace("input");
        colour ^= 0x00ffffff;
        draw();
        break;
      case ClientMessage:
        if (Atom(event.xclient.data.l[0]) == deleteWindow) {
          XCloseDisplay(display);
          return 0;
        }
        break;
      default: break;
    }
  }
}
