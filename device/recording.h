// A run recorded as it goes: what the program saw, where it saw it, written to a file line by
// line and kept in memory for a bug report (device/recording_format.h has the lines).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "device/clock.h"
#include "device/recording_format.h"

namespace device::recording {

// Whether a recording is under way; read at every device operation, so kept here.
extern bool on;

// Starts recording the run from here: the opening lines, then an event at every thing the
// program sees. `file` (empty for none) gets each line as it is made; a file that cannot be
// written gets one line on stderr and the run goes on, recording in memory. `lastRunFile` (empty
// for none) is where KeepLastRun puts the recording so far.
void Begin(const Opening& opening, const std::filesystem::path& file,
           const std::filesystem::path& lastRunFile);
// The program ended: an end line, and the file closed.
void End();
// The recording so far, as its file holds it.
const std::string& Text();
// The recording so far with an end line at the next device operation, at the program time now:
// its replay goes through what the program did since its last event, and stops quietly there.
std::string TextEndedHere();
// Saves the recording so far as the last run's (the error dialog shows, the program failed).
void KeepLastRun();
// No recording, as at start-up.
void Reset();

// A device operation began: where its events are placed, and a screen check when one is due.
// Inline: it runs at every operation of a recorded run.
extern int64_t operationMicros, nextScreenCheckMicros;
void CheckScreenWhenChanged();
inline void OperationBegins() {
  operationMicros = SpentMicros();
  if (operationMicros >= nextScreenCheckMicros) CheckScreenWhenChanged();
}

// What the device layer notes while `on`.
void NoteKey(std::string_view keyCode);
void NoteMouse(int x, int y, bool left, bool right);
void MouseMovedByProgram();  // the driver's position was set: the next poll is noted whatever
void NoteStop();
void NoteQuit();
void NoteClock(double seconds);

}  // namespace device::recording
