// The orderly end: everything cleared and released, whatever was armed, open or shown before.
#include "screen_kit/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "device/input.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/screen.h"
#include "device/stop_trap.h"
#include "tests/unit/temporary_data_folder.h"

namespace {

using ExitProgramTest = TemporaryDataFolder;

TEST_F(ExitProgramTest, ClearsTheScreenInWhiteAndLeavesNoFileHandlerTrapOrCursor) {
  ResetScreen(2);
  FillBox(0, 0, 639, 399, 5);
  SetTextColor(3);
  MoveTextCursor(5, 5);
  PrintText("left behind", true);
  ASSERT_TRUE(MouseAvailable());
  MouseShowCursor();
  OpenFile("open.pat", FileMode::records, 8);
  ArmStopTrap();

  int status = -1;
  try {
    ExitProgram();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, 0);
  const auto& state = device::Screen();
  EXPECT_TRUE(
      std::all_of(state.pixels.begin(), state.pixels.end(), [](uint8_t p) { return p == 0; }));
  EXPECT_TRUE(std::all_of(state.text.begin(), state.text.end(), [](const device::TextCell& cell) {
    return cell.kind == device::TextCell::Kind::blank;
  }));
  EXPECT_EQ(state.textColour, 7);
  EXPECT_EQ(state.windowTop, 1);
  EXPECT_FALSE(device::PointerVisible());

  device::input::StopKeyHit();
  EXPECT_NO_THROW(ReadKey());                  // the trap is disarmed
  OpenFile("open.pat", FileMode::records, 8);  // the channel is free: no 55
  CloseFile();
  EXPECT_TRUE(reported.empty());
  EXPECT_THROW(ReportFailure(failure::deviceIo), ProgramExit);  // no handler any more
  EXPECT_TRUE(reported.empty());
}

}  // namespace
