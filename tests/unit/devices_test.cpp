// The keyboard queue, the STOP trap, the clock's costs and the mouse module over a test back end.
#include <gtest/gtest.h>

#include "device/clock.h"
#include "device/failure.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/quiet_backend.h"
#include "device/stop_trap.h"
#include "tests/support/machine_test.h"

namespace {

class DevicesTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    backend.startOfDay = 23 * 3600 + 59 * 60 + 58;
  }
};

TEST_F(DevicesTest, ReadKeyGivesOneKeyPerCallAndNeverWaits) {
  EXPECT_EQ(ReadKey(), "");
  device::input::KeyTyped(key::returnKey);
  device::input::KeyTyped(key::right);
  device::input::KeyTyped("a");
  EXPECT_EQ(ReadKey(), "\r");
  EXPECT_EQ(ReadKey(), std::string("\0\x4d", 2));
  EXPECT_EQ(ReadKey(), "a");
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(backend.nowMicros, 5 * device::pollCostMicros);  // every poll takes its fixed time
}

TEST_F(DevicesTest, TheKeyBufferHoldsSixteenKeysAndDropsMoreUntilOneIsRead) {
  const std::string keys = "abcdefghijklmnopqrstu";
  for (std::size_t i = 0; i < 17; ++i) device::input::KeyTyped(keys.substr(i, 1));  // 17th: "q"
  EXPECT_EQ(ReadKey(), "a");
  device::input::KeyTyped("r");  // the read made room for one
  device::input::KeyTyped("s");  // full again: dropped
  std::string read;
  for (std::string keyCode = ReadKey(); !keyCode.empty(); keyCode = ReadKey()) read += keyCode;
  EXPECT_EQ(read, "bcdefghijklmnopr");
}

// Steps of the held-key rule: "+R" a press of the key R (typing its name), "*R" a repeat, "-R" its
// release, "|" a screen coming up.
std::string KeysTaken(std::string_view steps) {
  std::string taken;
  for (std::size_t at = 0; at < steps.size(); at += 3) {
    const std::string_view step = steps.substr(at, 2);
    const std::string_view source = step.substr(1, 1);
    if (step[0] == '+') device::input::KeyPressed(source, source, false);
    if (step[0] == '*') device::input::KeyPressed(source, source, true);
    if (step[0] == '-') device::input::KeyReleased(source);
    if (step[0] == '|') device::KeysAfresh();
    for (std::string keyCode = ReadKey(); !keyCode.empty(); keyCode = ReadKey()) taken += keyCode;
  }
  return taken;
}

TEST_F(DevicesTest, AKeyHeldAsAScreenComesUpActsThereOnlyOncePressedAgain) {
  const struct {
    const char* what;
    std::string_view steps;
    const char* taken;
  } cases[] = {
      {"repeats of a key pressed before are dropped", "+R *R |  *R *R *R", "RR"},
      {"released and pressed again it acts and repeats", "+R |  *R -R +R *R", "RRR"},
      {"a key pressed on the screen repeats", "|  +A *A *A", "AAA"},
      {"another key acts while one is held over", "+R |  +A *R *A *R", "RAA"},
      {"a press whose release was never seen acts", "+R |  *R +R *R", "RRR"},
      {"a key let go before the screen is not held", "+R -R |  +R *R", "RRR"},
      {"held over again at the next screen", "+R |  -R +R *R |  *R", "RRR"},
      {"the release of a key never pressed changes nothing", "-R |  +R *R", "RR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    device::ClearKeyQueue();
    EXPECT_EQ(KeysTaken(c.steps), c.taken);
  }
}

TEST_F(DevicesTest, AScreenComingUpDropsTheKeysWaitingWithoutTakingTime) {
  device::input::KeyTyped("a");
  device::input::KeyPressed("b", "b", false);
  const int64_t before = backend.nowMicros;
  device::KeysAfresh();
  EXPECT_EQ(backend.nowMicros, before);
  EXPECT_EQ(ReadKey(), "");
}

TEST_F(DevicesTest, StopTrapDeliversArmedPressesAndRemembersSuspendedOnes) {
  device::input::StopKeyHit();  // disarmed: lost
  ArmStopTrap();
  EXPECT_NO_THROW(ReadKey());

  device::input::StopKeyHit();
  EXPECT_THROW(ReadKey(), StopKeyPressed);
  EXPECT_NO_THROW(ReadKey());  // one press, one delivery

  SuspendStopTrap();
  device::input::StopKeyHit();
  device::input::StopKeyHit();
  EXPECT_NO_THROW(ReadKey());
  ArmStopTrap();  // the remembered press is delivered now, once
  EXPECT_THROW(TimeOfDay(), StopKeyPressed);
  EXPECT_NO_THROW(TimeOfDay());

  SuspendStopTrap();
  device::input::StopKeyHit();
  DisarmStopTrap();  // forgets it
  ArmStopTrap();
  EXPECT_NO_THROW(ReadKey());
}

TEST_F(DevicesTest, QuitWishIsActedOnAtTheNextOperationWhateverTheTrap) {
  device::input::QuitWished();
  EXPECT_THROW(IdleStep(), QuitRequested);
  EXPECT_NO_THROW(IdleStep());
}

TEST_F(DevicesTest, TimeOfDayFollowsTheBackEndClockAndWrapsAtMidnight) {
  EXPECT_EQ(TimeOfDay(), "23:59:58");
  for (int i = 0; i < 20000; ++i) IdleStep();  // 2 s of idle steps
  EXPECT_EQ(TimeOfDay(), "00:00:00");
}

TEST_F(DevicesTest, ShowAndHideCallTheDriverOnlyOnChanges) {
  ASSERT_TRUE(MouseAvailable());
  MouseShowCursor();
  MouseShowCursor();
  EXPECT_EQ(device::MouseStats().calls[1], 1);
  EXPECT_TRUE(device::PointerVisible());
  MouseHideCursor();
  MouseHideCursor();
  EXPECT_EQ(device::MouseStats().calls[2], 1);
  EXPECT_FALSE(device::PointerVisible());

  // Hide, reset, show leaves the cursor visible.
  MouseShowCursor();
  MouseHideCursor();
  MouseReset();
  MouseShowCursor();
  EXPECT_TRUE(device::PointerVisible());
}

TEST_F(DevicesTest, SetPositionThenGetStateAndBothButtons) {
  MouseSetPosition(200, 320);
  int16_t y = 0, x = 0;
  bool left = true, right = true;
  MouseGetState(y, x, left, right);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(x, 320);
  EXPECT_FALSE(left);
  EXPECT_FALSE(right);

  device::input::PointerButton(device::input::MouseButton::left, true);
  device::input::PointerButton(device::input::MouseButton::right, true);
  MouseGetState(y, x, left, right);
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
}

TEST_F(DevicesTest, AQuickClickBetweenTwoPollsIsStillSeen) {
  device::input::PointerButton(device::input::MouseButton::left, true);
  device::input::PointerButton(device::input::MouseButton::left, false);
  int16_t y = 0, x = 0;
  bool left = false, right = false;
  MouseGetState(y, x, left, right);
  EXPECT_TRUE(left);
  MouseGetState(y, x, left, right);
  EXPECT_FALSE(left);

  // A click while the program does not poll for a long time (the cat's turn) stays lost.
  device::input::PointerButton(device::input::MouseButton::left, true);
  device::input::PointerButton(device::input::MouseButton::left, false);
  for (int i = 0; i < 2000; ++i) IdleStep();
  MouseGetState(y, x, left, right);
  EXPECT_FALSE(left);
}

TEST_F(DevicesTest, WithoutADriverEveryMouseOperationFailsWith68) {
  backend.mouse = false;
  EXPECT_FALSE(MouseAvailable());
  for (auto operation : std::initializer_list<void (*)()>{
           [] { MouseShowCursor(); }, [] { MouseReset(); }, [] { MouseSetPosition(1, 1); },
           [] {
             int16_t y, x;
             bool l, r;
             MouseGetState(y, x, l, r);
           }}) {
    try {
      operation();
      ADD_FAILURE() << "no failure";
    } catch (const FailureStopped& stopped) {
      EXPECT_EQ(stopped.code, failure::deviceUnavailable);
    }
  }
}

}  // namespace
