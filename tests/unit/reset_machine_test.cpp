// ResetMachine: state dirtied in every device module is back at its start-up value.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "device/backend.h"
#include "device/beeper.h"
#include "device/clock.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/machine.h"
#include "device/mouse.h"
#include "device/pictures.h"
#include "device/random.h"
#include "device/screen.h"
#include "device/stop_trap.h"
#include "tests/unit/temporary_data_folder.h"

namespace {

using ResetMachineTest = TemporaryDataFolder;

TEST_F(ResetMachineTest, EveryModuleIsBackAtItsStartUpState) {
  // The quiet back end's clock moves on while it is installed.
  device::InstallBackend(nullptr);
  for (int i = 0; i < 100; ++i) IdleStep();
  device::InstallBackend(&backend);

  FillBox(0, 0, 639, 399, 5);
  SetPaletteEntry(3, 0x123);
  SetTextWindow(3, 20);
  MoveTextCursor(10, 40);
  SetTextColor(2);
  PrintText("dirty", false);
  device::input::KeyTyped("a");
  ASSERT_TRUE(MouseAvailable());
  MouseShowCursor();
  device::input::PointerMoved(10, 20);
  device::input::PointerButton(device::input::MouseButton::left, true);
  Random();
  WriteBytes("mira.dat", "old\r\n");
  OpenFile("mira.dat", FileMode::writeText);
  WriteTextLine("new");
  device::InjectFileFaults(device::FileOperation::read, failure::deviceIo, 3);
  digitPictures.fill(1);
  catPictures.fill(2);
  backend.waits =
      device::WaitKind::wallClock;  // owed time gathers unpaid: ten steps are less than a payment
  for (int i = 0; i < 10; ++i) IdleStep();
  Beep();
  const uint64_t versionBefore = device::ScreenVersion();
  ArmStopTrap();  // last: the next operation would act on them
  device::input::StopKeyHit();
  device::input::QuitWished();

  device::ResetMachine();

  const device::ScreenState& screen = device::Screen();
  EXPECT_TRUE(
      std::all_of(screen.pixels.begin(), screen.pixels.end(), [](uint8_t p) { return p == 0; }));
  EXPECT_EQ(screen.palette, (device::ScreenState{}.palette));
  EXPECT_TRUE(std::all_of(screen.text.begin(), screen.text.end(), [](const device::TextCell& cell) {
    return cell.kind == device::TextCell::Kind::blank && cell.colour == 7;
  }));
  EXPECT_EQ(screen.cursorRow, 1);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(screen.windowTop, 1);
  EXPECT_EQ(screen.windowBottom, 25);
  EXPECT_EQ(screen.textColour, 7);
  EXPECT_GT(device::ScreenVersion(),
            versionBefore);  // moved on, so a back end presents the reset screen
  EXPECT_EQ(device::RandomSeed(), device::initialRandomSeed);
  EXPECT_TRUE(
      std::all_of(digitPictures.begin(), digitPictures.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(
      std::all_of(catPictures.begin(), catPictures.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(device::BeepCount(), 0);
  EXPECT_EQ(device::ProgramMicros(), 0);
  EXPECT_EQ(device::DataDirectory(), ".");
  EXPECT_EQ(device::MouseStats().calls[0] + device::MouseStats().calls[1], 0);
  EXPECT_FALSE(device::PointerVisible());
  EXPECT_NE(&device::CurrentBackend(), &backend);
  EXPECT_EQ(SecondsSinceMidnight(), 12 * 3600.0);  // the quiet back end's clock at its start
  EXPECT_THROW(ReportFailure(failure::deviceIo), ProgramExit);  // no handler

  // The abandoned write left the old file and no temporary file.
  EXPECT_EQ(ReadBytes("mira.dat"), "old\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));

  // What only shows in use: on a fresh back end, no key, no STOP press or quit wish, the
  // driver not yet found and back at its centre with no button down, no owed time, a free
  // channel without faults.
  ScriptedBackend fresh;
  device::InstallBackend(&fresh);
  FailureRecorder::Install();
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(fresh.nowMicros, device::pollCostMicros);  // only this poll was paid
  ArmStopTrap();
  EXPECT_NO_THROW(ReadKey());
  DisarmStopTrap();
  ASSERT_TRUE(MouseAvailable());
  EXPECT_EQ(device::MouseStats().calls[0], 1);  // looked for again
  int16_t y = 0, x = 0;
  bool left = true, right = true;
  MouseGetState(y, x, left, right);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(x, 320);
  EXPECT_FALSE(left);
  EXPECT_FALSE(right);
  device::SetDataDirectory(folder);
  OpenFile("mira.dat", FileMode::readText);
  EXPECT_EQ(ReadField(), "old");
  CloseFile();
  EXPECT_TRUE(reported.empty());
}

}  // namespace
