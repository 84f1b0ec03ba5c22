// Reading a recording (device/recording_format.h) back for its replay.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <stdexcept>
#include <string_view>
#include <vector>

#include "device/recording_format.h"

namespace device::recording {

class BadRecordingLine : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole recording as read back.
struct Recording {
  Opening opening;
  std::vector<Event> events;
  int lines = 0;  // how many lines it has
};

// Whether `line` is the first line of a recording (of any format version).
bool IsRecordingStart(std::string_view line);
// Reads a whole recording from its text. Throws BadRecordingLine naming the line ("recording line
// N: ...").
Recording ReadRecording(std::string_view text);

}  // namespace device::recording
