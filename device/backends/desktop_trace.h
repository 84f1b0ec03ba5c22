// The desktop's trace of when input came and frames were shown (MIRA_TRACE_FRAMES).
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <optional>

namespace device {

// Whether MIRA_TRACE_FRAMES is set.
extern const bool tracing;

// With MIRA_TRACE_FRAMES set, a moment goes to stderr as microseconds of the wall clock and of
// program time, and for a frame how many of the screen's pixels it shows lit (not black):
// bench/desktop_idle.sh and the window tests read them.
void Trace(const char* what, std::optional<long> lit = std::nullopt);

}  // namespace device
