// How the clock paces each kind of back end: when owed time is paid, how much of an early or a
// late wait is credited, and how often the back end is asked for input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/backend.h"
#include "device/clock.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/operation.h"
#include "tests/support/machine_test.h"

namespace {

using device::WaitKind;

// The scripted back end with waits of the given kind, each wait recorded; its first wait comes
// back `firstWaitOff` later than asked (earlier when negative: a key arrived during it).
class ClockPacingTest : public MachineTest {
 protected:
  struct Wait {
    int64_t programMicros;  // when the clock asked for it
    int64_t askedMicros;
  };

  void Pace(WaitKind kind, int64_t firstWaitOff) {
    backend = ScriptedBackend{};
    backend.waits = kind;
    recorded.clear();
    backend.onWait = [this, firstWaitOff](int64_t asked) {
      recorded.push_back({device::ProgramMicros(), asked});
      if (recorded.size() > 1) return asked;
      if (firstWaitOff < 0) device::input::KeyTyped("a");
      return asked + firstWaitOff;
    };
    device::InstallBackend(&backend);
  }

  std::vector<Wait> recorded;
};

struct PaymentCase {
  const char* name;
  WaitKind kind;
  int64_t firstWaitOff;
  int64_t paymentMicros;     // owed time gathered at each wait: the first comes after this much
  int64_t secondWaitMicros;  // program time of the second wait, from the start
};

// Polls (200 µs each) until the second wait. A wait credits what passed, but a late one at
// most maxLateMicros more than asked: the rest of a stall is forgotten, not raced through.
TEST_F(ClockPacingTest, WaitsAreCreditedWhatPassedAndALateOneAtMostTheCap) {
  const int64_t cap = device::maxLateMicros;
  const PaymentCase cases[] = {
      {"desktop, on time", WaitKind::wallClock, 0, 10'000, 20'000},
      {"desktop, input after 3 ms", WaitKind::wallClock, -7'000, 10'000, 13'000},
      {"desktop, 20 ms late", WaitKind::wallClock, 20'000, 10'000, 40'000},
      {"desktop, late by the cap", WaitKind::wallClock, cap, 10'000, 20'000 + cap},
      {"desktop, just over the cap", WaitKind::wallClock, cap + 1, 10'000, 20'000 + cap},
      {"desktop, a 1 s stall", WaitKind::wallClock, 1'000'000, 10'000, 20'000 + cap},
      {"page, input after 1 ms", WaitKind::costlyWallClock, -24'000, 25'000, 26'000},
      {"page, a 1 s stall", WaitKind::costlyWallClock, 1'000'000, 25'000, 50'000 + cap},
      {"virtual clock", WaitKind::virtualClock, 0, 200, 400},
  };
  for (const PaymentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pace(c.kind, c.firstWaitOff);
    const int64_t start = device::ProgramMicros();
    bool keySeenAtTheWait = false;
    for (int poll = 0; poll < 5'000 && recorded.size() < 2; ++poll) {
      const std::size_t waitsBefore = recorded.size();
      const std::string key = ReadKey();
      if (!key.empty()) keySeenAtTheWait = waitsBefore == 0 && recorded.size() == 1;
    }
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].programMicros - start, c.paymentMicros);
    EXPECT_EQ(recorded[0].askedMicros, c.paymentMicros);
    EXPECT_EQ(recorded[1].programMicros - start, c.secondWaitMicros);
    EXPECT_EQ(recorded[1].askedMicros, c.paymentMicros);
    // Input that ends a wait is read by the very poll that waited.
    EXPECT_EQ(keySeenAtTheWait, c.firstWaitOff < 0);
  }
}

struct AskCase {
  const char* name;
  WaitKind kind;
  int polls;       // keyboard polls after a wait: each one an operation that owes 200 µs
  int operations;  // then operations that owe nothing (drawing)
  int asks;        // requests for input in all that
};

// A virtual clock is asked at every operation. On the wall clock the recorded deliver the input,
// so a polling loop is never asked between them; a program busy without polling is asked at
// every 1024th operation.
TEST_F(ClockPacingTest, TheBackEndIsAskedForInputAtEveryOperationOrWhileBusyWithoutPolling) {
  const AskCase cases[] = {
      {"virtual clock, polling", WaitKind::virtualClock, 300, 0, 300},
      {"virtual clock, drawing", WaitKind::virtualClock, 0, 10, 10},
      {"desktop, polling", WaitKind::wallClock, 300, 0, 0},
      {"desktop, drawing", WaitKind::wallClock, 0, 3'000, 2},
      {"page, polling then drawing", WaitKind::costlyWallClock, 375, 1'023, 0},
      {"page, drawing", WaitKind::costlyWallClock, 0, 1'024, 1},
  };
  for (const AskCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pace(c.kind, 0);
    while (recorded.empty()) ReadKey();
    backend.asks = 0;
    for (int poll = 0; poll < c.polls; ++poll) ReadKey();
    for (int operation = 0; operation < c.operations; ++operation) device::BeginOperation();
    EXPECT_EQ(backend.asks, c.asks);
  }
}

}  // namespace
