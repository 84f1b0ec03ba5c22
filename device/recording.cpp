// The recorder: each thing the program sees becomes a line, written at once and kept in memory.
#include "device/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "device/clock.h"
#include "device/file_saving.h"
#include "device/file_system.h"
#include "device/operation.h"
#include "device/screen.h"

namespace device::recording {
namespace {

// The screen is looked at this often (program time), and checked when it changed: often enough
// that a replay that goes wrong stops near where it did, seldom enough that an hour stays small.
constexpr int64_t screenCheckGapMicros = 1'000'000;
// A kept recording larger than this is no bug report any more.
constexpr std::size_t largestKept = 64u << 20;

struct RecorderState {
  std::string text;
  int fd = -1;
  std::filesystem::path file, lastRunFile;
  Event previous;  // the last event written: the next one's steps count from it
  uint64_t checkedVersion = ~uint64_t{0};
  bool mouseKnown = false;
  int mouseX = 0, mouseY = 0, mouseButtons = 0;
  bool clockKnown = false;
  double clockAnswer = 0;
};

RecorderState state;

void CloseFile() {
  if (state.fd >= 0) ::close(state.fd);
  state.fd = -1;
}

// Writes the text whole, or says once why not and records in memory only.
void WriteToFile(std::string_view text) {
  while (state.fd >= 0 && !text.empty()) {
    const ssize_t written = ::write(state.fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      std::fprintf(stderr, "mira: cannot write the recording %s: %s; the game goes on\n",
                   state.file.c_str(), written < 0 ? std::strerror(errno) : "nothing written");
      CloseFile();
      return;
    }
    text.remove_prefix(std::size_t(written));
  }
}

void Add(std::string_view line) {
  state.text += line;
  WriteToFile(line);
}

Event Of(Event::Kind kind) {
  Event event;
  event.kind = kind;
  return event;
}

void Note(Event event) {
  event.operation = OperationCount();
  event.micros = operationMicros;
  Add(EventLine(event, state.previous));
  state.previous = event;
}

}  // namespace

bool on = false;
int64_t operationMicros = 0;
int64_t nextScreenCheckMicros = 0;

void Begin(const Opening& opening, const std::filesystem::path& file,
           const std::filesystem::path& lastRunFile) {
  Reset();
  state.file = file;
  state.lastRunFile = lastRunFile;
  if (!file.empty()) {
    state.fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (state.fd < 0)
      std::fprintf(stderr, "mira: cannot write the recording %s: %s; the game goes on\n",
                   file.c_str(), std::strerror(errno));
  }
  Add(OpeningText(opening));
  on = true;
}

void End() {
  if (!on) return;
  Note(Of(Event::Kind::end));
  CloseFile();
  on = false;
}

const std::string& Text() { return state.text; }

std::string TextEndedHere() {
  Event end = Of(Event::Kind::end);
  end.operation = OperationCount() + 1;
  end.micros = SpentMicros();
  return state.text + EventLine(end, state.previous);
}

void KeepLastRun() {
  if (state.lastRunFile.empty() || state.text.empty()) return;
  int error = file_system::MakeFolders(state.lastRunFile.parent_path());
  if (error == 0) error = SaveWholeFile(state.lastRunFile, state.text, largestKept);
  if (error != 0)
    std::fprintf(stderr, "mira: cannot keep the recording of this run in %s: %s\n",
                 state.lastRunFile.c_str(), std::strerror(error));
}

void Reset() {
  CloseFile();
  state = RecorderState{};
  on = false;
  operationMicros = nextScreenCheckMicros = 0;
}

void CheckScreenWhenChanged() {
  nextScreenCheckMicros = operationMicros + screenCheckGapMicros;
  if (ScreenVersion() == state.checkedVersion) return;
  state.checkedVersion = ScreenVersion();
  Event event = Of(Event::Kind::screen);
  event.check = ScreenCheck();
  Note(event);
}

void NoteKey(std::string_view keyCode) {
  Event event = Of(Event::Kind::key);
  event.key = keyCode;
  Note(event);
}

void NoteMouse(int x, int y, bool left, bool right) {
  const int buttons = (left ? 1 : 0) | (right ? 2 : 0);
  if (state.mouseKnown && x == state.mouseX && y == state.mouseY && buttons == state.mouseButtons)
    return;
  state.mouseKnown = true;
  state.mouseX = x, state.mouseY = y, state.mouseButtons = buttons;
  Event event = Of(Event::Kind::mouse);
  event.x = x, event.y = y, event.buttons = buttons;
  Note(event);
}

void MouseMovedByProgram() { state.mouseKnown = false; }

void NoteStop() { Note(Of(Event::Kind::stop)); }

void NoteQuit() { Note(Of(Event::Kind::quit)); }

void NoteClock(double seconds) {
  if (state.clockKnown && seconds == state.clockAnswer) return;
  state.clockKnown = true;
  state.clockAnswer = seconds;
  Event event = Of(Event::Kind::clock);
  event.seconds = seconds;
  Note(event);
}

}  // namespace device::recording
