// The clock and the pacing of every back end: when owed time is paid, when input is asked for,
// and what a clock read answers.
#include "device/clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "device/backend.h"
#include "device/mouse.h"
#include "device/operation.h"
#include "device/recording.h"

namespace {

using device::Backend;
using device::WaitKind;

// A virtual clock costs nothing to move or to ask: every cost is paid at once and every
// operation asks for input, so input lands at the very poll it is due and a run is the same every
// time. While the back end says it has nothing to do (Backend::QuietMicros) the clock keeps the
// time itself and asks nothing: the same input at the same program times, in fewer calls.
//
// On a wall clock every wake costs processor time, so the program runs ahead of real time while
// nothing it does can be seen, and is back in step when it does something that can: a change of
// the screen or a beep first pays all that is owed (CatchUp), and a clock read is answered from
// the program's time until its answer would change. Owed time is also paid once it reaches
// aheadLimitMicros, and when a changed screen's frame is due (Backend::FrameDueInMicros). Input
// ends a wait at once; whether the rest is forgiven depends on whether the program was watching
// for that kind of input (Notice).
constexpr int wallClockEventCalls = 1024;  // a program busy without polling is asked this often
// Polls of one kind closer than this are one stretch of watching for that input.
constexpr int64_t blindGapMicros = 2'000;
// Real time within this of the program's time is in step.
constexpr int64_t inStepSlackMicros = 1'000;
constexpr int64_t never = std::numeric_limits<int64_t>::max();

struct Stretch {
  int64_t start = 0;                                           // first poll of the latest stretch
  int64_t lastPoll = std::numeric_limits<int64_t>::min() / 2;  // program time of the last poll
};

constexpr int firstCallAsks = 1 << 30;

// All the clock keeps, with its start-up values; ResetClock puts a fresh one in place.
struct ClockState {
  int64_t owedMicros = 0;
  int64_t programMicros = 0;
  int callsSinceInput = firstCallAsks;
  Stretch keyboardStretch, mouseStretch;
  unsigned arrived = 0;      // InputKind bits of what came in the latest back-end call
  int64_t noticeAt = never;  // program time at which the program sees input that came
  bool askFrame = true;      // the screen changed or a wait ended: ask when the next frame is due
  int64_t frameDue = -1;     // µs from the last asking until a frame may be shown; -1: none waits

  // Clock reads on a wall clock: the wall time read at a moment the program was in step, and the
  // answers given, which never go back (but across midnight).
  bool anchored = false;
  double anchorWall = 0;
  int64_t anchorProgram = 0;
  long lastWhole = -1;
  std::array<char, 8> lastText{};  // "hh:mm:ss" of lastWhole: a string made of it is built inline
  double lastSeconds = -1;
  int64_t lastReadAt = -1;  // the program time of the latest clock read (MayPredict)
  int readsAtOneTime = 0;

  // On a virtual clock: the time let pass that the back end has not been told of, its quiet time
  // as of the last call, and the program time from which TimeOfDay asks again (-1: at once).
  int64_t heldMicros = 0;
  int64_t quietMicros = 0;
  int64_t secondHoldsUntil = -1;
};

ClockState state;

constexpr double secondsPerDay = 24 * 3600.0;

bool Virtual() { return device::virtualClockInstalled; }

unsigned Bit(device::InputKind kind) { return 1u << static_cast<unsigned>(kind); }

// After a call of a virtual clock's back end: nothing is held, and what it said is asked again.
void Asked(const Backend& backend) {
  device::ForgetQuietTime();
  state.quietMicros = backend.QuietMicros();
  device::backendQuiet = state.quietMicros > 0;
}

// Tells a virtual clock's back end of the time held, so that it reads its clock at the program's
// time. It is quiet throughout that time: the wait passes it exactly.
void PassHeld(Backend& backend) {
  if (state.heldMicros == 0) return;
  backend.PassTime(state.heldMicros);
  Asked(backend);
}

// The program is put back in step at once: the polls it ran ahead found nothing and changed
// nothing that can be seen, so the time they owe is dropped, not paid.
void Forgive() {
  state.noticeAt = never;
  if (state.owedMicros <= 0) return;
  state.programMicros -= state.owedMicros;
  state.owedMicros = 0;
  for (Stretch* stretch : {&state.keyboardStretch, &state.mouseStretch}) {
    stretch->start = std::min(stretch->start, state.programMicros);
    stretch->lastPoll = std::min(stretch->lastPoll, state.programMicros);
  }
}

// After a back-end call that delivered input. The program would have seen it at its first poll
// of that kind after it came, when it was polling that kind then; the time it ran ahead beyond
// that is forgiven (so input shows within a frame, whatever was owed). Input of a kind it was
// blind to then waits for the end of that blind stretch; input it is still blind to waits for the
// next poll, after all that is owed. STOP and a wish to quit are seen at once.
void Notice() {
  const int64_t reached = state.programMicros - state.owedMicros;
  if (state.arrived != 0) {
    device::DateReleases(reached);  // input ends a wait: it came when the wait ended
    if ((state.arrived & Bit(device::InputKind::stopOrQuit)) != 0) state.noticeAt = reached;
    const auto watch = [&](device::InputKind kind, const Stretch& stretch) {
      if ((state.arrived & Bit(kind)) == 0 ||
          state.programMicros - stretch.lastPoll > blindGapMicros)
        return;
      state.noticeAt = std::min(state.noticeAt, std::max(reached, stretch.start));
    };
    watch(device::InputKind::key, state.keyboardStretch);
    watch(device::InputKind::pointer, state.mouseStretch);
    state.arrived = 0;
  }
  if (state.noticeAt <= reached + inStepSlackMicros) Forgive();
}

// A wait credits what passed, but a late one at most maxLateMicros more than asked: after a
// short stall the program catches up, after a long one it goes on from where it was instead of
// racing through the time it missed (a clock read then shows the jump).
void Wait(Backend& backend, int64_t askedMicros) {
  state.arrived = 0;
  const int64_t passed = backend.PassTime(askedMicros);
  const int64_t credited = std::min(passed, askedMicros + device::maxLateMicros);
  state.owedMicros -= credited;
  state.anchorProgram -= passed - credited;
  state.callsSinceInput = 0;
  state.askFrame = true;
  Notice();
}

// Sleeps until real time reaches the program's time, or until input the program would have seen.
void PayAll(Backend& backend) {
  for (;;) {
    const int64_t until = std::min(state.programMicros, state.noticeAt);
    const int64_t asked = state.owedMicros - (state.programMicros - until);
    if (asked <= inStepSlackMicros) break;
    Wait(backend, asked);
  }
}

// A changed screen's frame is due: the wait that covers its slot shows it.
void ShowFrame(Backend& backend) {
  if (state.frameDue == 0) {
    state.arrived = 0;
    backend.TakeEvents();
    state.callsSinceInput = 0;
    state.askFrame = true;
    Notice();
    return;
  }
  Wait(backend, std::max(state.owedMicros, state.frameDue));
}

}  // namespace

namespace device {

int64_t ProgramMicros() { return state.programMicros; }

int64_t spentMicros = 0;

bool backendQuiet = false;

void ResetClock() {
  state = ClockState{};
  spentMicros = 0;
  backendQuiet = false;
}

void ForgetQuietTime() {
  state.heldMicros = 0;
  state.quietMicros = 0;
  state.secondHoldsUntil = -1;
  backendQuiet = false;
}

void OweTime(int64_t micros, Cost cost) {
  Backend& backend = CurrentBackend();
  spentMicros += micros;
  if (Virtual()) {
    // Paid at once. Only a wall clock's notice of input reads the stretches of polls.
    state.programMicros += micros;
    const int64_t owed = state.owedMicros + micros;
    if (owed <= 0) {
      state.owedMicros = owed;
      return;
    }
    state.callsSinceInput = 0;
    const int64_t pass = state.heldMicros + owed;
    if (pass < state.quietMicros) {
      state.heldMicros = pass;
      state.owedMicros = 0;
      return;
    }
    state.owedMicros = owed;
    const int64_t passed = backend.PassTime(pass) - state.heldMicros;
    Asked(backend);
    state.owedMicros -= std::min(passed, state.owedMicros + maxLateMicros);
    return;
  }
  if (cost != Cost::idleStep) {
    Stretch& stretch = cost == Cost::keyboardPoll ? state.keyboardStretch : state.mouseStretch;
    if (state.programMicros - stretch.lastPoll > blindGapMicros)
      stretch.start = state.programMicros;
    stretch.lastPoll = state.programMicros;
  }
  state.programMicros += micros;
  state.owedMicros += micros;
  if (state.askFrame) {
    state.askFrame = false;
    state.frameDue = backend.FrameDueInMicros();
  }
  if (state.owedMicros >= aheadLimitMicros) {
    PayAll(backend);
  } else if (state.frameDue >= 0 &&
             state.owedMicros >= std::max(state.frameDue, inStepSlackMicros)) {
    // Shown once the program has run a moment past the change (a few polls, microseconds of
    // real time): if a poll there found input, the frame shows what the program made of it.
    ShowFrame(backend);
  }
}

void CatchUp() {
  state.askFrame = true;
  if (state.owedMicros <= inStepSlackMicros) return;
  Backend& backend = CurrentBackend();
  if (!Virtual()) PayAll(backend);
}

void NoteInput(InputKind kind) { state.arrived |= Bit(kind); }

// Held time stays below the quiet time, so a virtual clock's back end is asked here only when it
// said it may have something to do.
void TakeEventsWhenNotQuiet() {
  Backend& backend = CurrentBackend();
  if (Virtual()) {
    backend.TakeEvents();
    Asked(backend);
    return;
  }
  if (++state.callsSinceInput < wallClockEventCalls) return;
  state.callsSinceInput = 0;
  state.arrived = 0;
  backend.TakeEvents();
  Notice();
}

}  // namespace device

namespace {

// The wall time at the program's present time, from the last moment it was in step.
double Predicted() {
  return state.anchorWall + double(state.programMicros - state.anchorProgram) / 1e6;
}

// A loop that reads only the clock moves no program time: after so many reads at one program
// time every read asks the wall clock, so such a loop still sees the seconds change.
bool MayPredict() {
  if (state.programMicros != state.lastReadAt) {
    state.lastReadAt = state.programMicros;
    state.readsAtOneTime = 0;
  }
  return state.anchored && ++state.readsAtOneTime < wallClockEventCalls;
}

// Pays what is owed and reads the wall clock: the program is in step with it again.
double ReadInStep(Backend& backend) {
  device::CatchUp();
  state.anchorWall = backend.SecondsSinceMidnight();
  state.anchorProgram = state.programMicros - state.owedMicros;
  state.anchored = true;
  return state.anchorWall;
}

// An answer earlier than the last one given is the last one again, but across midnight.
template <class T>
T NotBefore(T answer, T last, T halfDay) {
  return answer < last && last - answer < halfDay ? last : answer;
}

// The whole seconds of a time of day, 0 to 86399.
long WholeSeconds(double seconds) {
  const long whole =
      seconds >= 0 ? static_cast<long>(seconds) : static_cast<long>(std::floor(seconds));
  return whole >= 0 && whole < 24 * 3600 ? whole : whole % (24 * 3600);
}

std::array<char, 8> TimeText(long seconds) {
  const long hours = seconds / 3600, minutes = seconds / 60 % 60, secs = seconds % 60;
  return {char('0' + hours / 10),   char('0' + hours % 10),   ':',
          char('0' + minutes / 10), char('0' + minutes % 10), ':',
          char('0' + secs / 10),    char('0' + secs % 10)};
}

std::string LastTimeText() { return std::string(state.lastText.data(), state.lastText.size()); }

void KeepWhole(long whole) {
  if (whole == state.lastWhole) return;
  state.lastWhole = whole;
  state.lastText = TimeText(whole);
}

// A virtual clock's time of day at the program's time. While its back end is quiet, that runs on
// with the program's time, so the whole second stays until the next one is due; a microsecond
// less leaves room for the rounding of the back end's arithmetic.
void ReadVirtualSecond(Backend& backend) {
  PassHeld(backend);
  const double seconds = backend.SecondsSinceMidnight();
  KeepWhole(WholeSeconds(seconds));
  if (state.quietMicros <= 0) return;
  const double toNextMicros = (std::floor(seconds) + 1 - seconds) * 1e6;
  state.secondHoldsUntil = state.programMicros + static_cast<int64_t>(toNextMicros) - 1;
}

// On a wall clock a read whose answer could not have changed since the last one is answered
// from the program's time, asking nothing: the whole second for TimeOfDay, the 1/32 s window
// (the random seed's resolution) for SecondsSinceMidnight.
double AnswerSecondsSinceMidnight(Backend& backend) {
  if (Virtual()) {
    PassHeld(backend);
    return backend.SecondsSinceMidnight();
  }
  if (MayPredict() && state.lastSeconds >= 0) {
    const double predicted = Predicted();
    if (std::floor(predicted * 32) == std::floor(state.lastSeconds * 32)) {
      state.lastSeconds = std::max(predicted, state.lastSeconds);
      return state.lastSeconds;
    }
  }
  state.lastSeconds = NotBefore(ReadInStep(backend), state.lastSeconds, secondsPerDay / 2);
  return state.lastSeconds;
}

// Keeps state.lastWhole the answer.
void AnswerTimeOfDay(Backend& backend) {
  if (Virtual()) {
    if (state.programMicros >= state.secondHoldsUntil) ReadVirtualSecond(backend);
    return;
  }
  if (MayPredict() && static_cast<long>(std::floor(Predicted())) == state.lastWhole) return;
  KeepWhole(NotBefore(WholeSeconds(ReadInStep(backend)), state.lastWhole, 12L * 3600));
}

}  // namespace

double SecondsSinceMidnight() {
  device::BeginOperation();
  const double answer = AnswerSecondsSinceMidnight(device::CurrentBackend());
  if (device::recording::on) device::recording::NoteClock(answer);
  return answer;
}

std::string TimeOfDay() {
  device::BeginOperation();
  AnswerTimeOfDay(device::CurrentBackend());
  if (device::recording::on) device::recording::NoteClock(double(state.lastWhole));
  return LastTimeText();
}

void IdleStep() {
  device::BeginOperation();
  device::OweTime(device::idleStepMicros, device::Cost::idleStep);
}
