// Watching a run of a virtual clock (a recording's replay) in a window, in real time.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <cstdint>
#include <memory>

#include "device/backend.h"
#include "device/backends/desktop.h"

namespace device {

struct WatchOptions {
  DesktopOptions window;  // its title, icon, fullscreen and mute; its hasMouse is the run's
  // The program time up to which the run goes at full speed, unseen, before it is shown.
  int64_t shownFromMicros = 0;
};

// A window over `run`, a back end of a virtual clock that gives the program its input: the
// program's time is paced to the wall clock and its frames shown as they come. The player's keys
// steer the watching only: Space pauses and goes on, → switches between real time and four times
// as fast, Esc or closing the window ends the run (status 0). Nothing is written: no settings, no
// screenshots. nullptr (with a message on stderr) when no display can be opened.
std::unique_ptr<Backend> MakeWatchBackend(std::unique_ptr<Backend> run,
                                          const WatchOptions& options);

}  // namespace device
