// The replay of a recording on a virtual clock, checked against it as it goes.
#include "device/backends/replay.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "device/backends/session_script.h"
#include "device/clock.h"
#include "device/failure.h"
#include "device/input.h"
#include "device/operation.h"

namespace device {

using recording::Event;

ReplayBackend::ReplayBackend(recording::Recording recording, std::string runningVersion)
    : recorded(std::move(recording)), runningVersion(std::move(runningVersion)) {}

// `nowMicros` serves QuietMicros alone. Play compares the recording with SpentMicros().
int64_t ReplayBackend::PassTime(int64_t micros) {
  nowMicros += micros;
  Play();
  return micros;
}

// With no event left it answers 0, as the next Play ends the run at once.
int64_t ReplayBackend::QuietMicros() const {
  if (next >= recorded.events.size()) return 0;
  return std::max<int64_t>(0, recorded.events[next].micros - nowMicros);
}

// Play goes first because the answer to this read may be an event due at this very operation. An
// answer is not used up: later reads get it again until another clock event replaces it.
double ReplayBackend::SecondsSinceMidnight() {
  Play();
  if (!answered)
    Diverged(next < recorded.events.size() ? recorded.events[next].line : recorded.lines,
             "the program reads the clock at operation " + std::to_string(OperationCount()) +
                 ", where the recording has no answer");
  return answer;
}

// Take an event at operation 12 and 3000 µs. At operation 11 and 2900 µs it is not due yet; at
// operation 11 and 3001 µs the run has diverged, since time cannot go back; at operation 12 the
// time must be exactly 3000. Events sharing an operation are handed over in one call.
void ReplayBackend::Play() {
  while (next < recorded.events.size()) {
    const Event& event = recorded.events[next];
    const int64_t operation = OperationCount(), micros = SpentMicros();
    const std::string at = "operation " + std::to_string(operation) + " at program time " +
                           std::to_string(micros) + " µs";
    if (operation < event.operation) {
      if (micros > event.micros)
        Diverged(event.line, "the program reached " + at + ", past the recorded time " +
                                 std::to_string(event.micros) + " µs of operation " +
                                 std::to_string(event.operation));
      return;
    }
    if (operation > event.operation || micros != event.micros)
      Diverged(event.line, "the program reached " + at + ", not operation " +
                               std::to_string(event.operation) + " at " +
                               std::to_string(event.micros) + " µs");
    ++next;
    Apply(event);
  }
  // Reached in the same call that hands over the last event, so without an `end` line the run
  // stops before the program can act on that event.
  std::fprintf(stderr, "mira: recording line %d: the recording ends here, at operation %lld\n",
               recorded.lines, static_cast<long long>(OperationCount()));
  throw ProgramExit{0};
}

void ReplayBackend::Apply(const Event& event) {
  switch (event.kind) {
    case Event::Kind::key: input::KeyTyped(event.key); break;
    // The event holds the mouse's whole state, so both buttons are set each time, the released
    // ones too, after the pointer has moved to its place.
    case Event::Kind::mouse:
      input::PointerMoved(event.x, event.y);
      input::PointerButton(input::MouseButton::left, (event.buttons & 1) != 0);
      input::PointerButton(input::MouseButton::right, (event.buttons & 2) != 0);
      break;
    case Event::Kind::stop: input::StopKeyHit(); break;
    case Event::Kind::quit: input::QuitWished(); break;
    case Event::Kind::clock:
      answered = true;
      answer = event.seconds;
      break;
    case Event::Kind::screen:
      if (recording::ScreenCheck() != event.check)
        Diverged(event.line, "the screen differs from the recording at operation " +
                                 std::to_string(event.operation));
      break;
    case Event::Kind::end: throw ProgramExit{0};
  }
}

// Ends the run by throwing, so callers need no return after it. The versions are named only when
// they differ, as a likely reason for the divergence.
void ReplayBackend::Diverged(int line, const std::string& what) const {
  std::fprintf(stderr, "mira: recording line %d: %s\n", line, what.c_str());
  if (recorded.opening.version != runningVersion)
    std::fprintf(stderr, "mira: the recording was made by %s; this is %s\n",
                 ShownOnATerminal(recorded.opening.version).c_str(), runningVersion.c_str());
  throw ProgramExit{replayDivergedStatus};
}

}  // namespace device
