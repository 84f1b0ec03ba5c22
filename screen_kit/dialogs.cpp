// StopKeyDialog, ErrorDialog and ExitProgram, all shown with the selection box.
#include "screen_kit/dialogs.h"

#include "device/failure.h"
#include "device/files.h"
#include "device/mouse.h"
#include "device/recording.h"
#include "device/screen.h"
#include "device/stop_trap.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/messages.h"
#include "screen_kit/selection_box.h"
#include "screen_kit/work_area.h"

namespace {

const char* HeadingFor(int16_t code) {
  switch (code) {
    case failure::badFileNumber:
    case failure::badFileName: return "ﾌｧｲﾙ名が不適切です　";
    case failure::fileNotFound: return "ファイルが見つかりません";
    case failure::fileExists: return "既にファイルが存在します";
    case failure::diskFull: return " ディスクがいっぱいです ";
    case failure::writeProtected: return "    書き込み禁止です　　";
    case failure::driveNotReady: return "ディスクを準備して下さい";
    case failure::diskMedia: return "　 ディスクが異常です　 ";
    default: return "　エラーが発生しました　";
  }
}

}  // namespace

void StopKeyDialog() {
  SuspendStopTrap();
  MouseHideCursor();
  MouseReset();
  ResetScreen(2);
  ClearWorkArea(kitState.workAreaColour);
  SetTextWindow(1, 25);
  SetBoxItem(0, Text(" ≡　　ＳＴＯＰ！　　≡ "));
  SetBoxItem(1, Text("　  ゲームをやめます  　"));
  SetBoxItem(2, Text("　　もとにもどします    "));
  int16_t choice = 2;  // the keyboard highlight starts on going back, not on the end of the program
  ChooseFromBox(2, choice, 10, 30);
  if (choice == 1) {
    ClearWorkArea(kitState.workAreaColour);
    ExitProgram();
  }
}

void ErrorDialog(int16_t code) {
  device::recording::KeepLastRun();  // what led here, for a bug report
  ResetScreen(1);
  ClearWorkArea(1);
  SetBoxItem(0, Text(HeadingFor(code)));
  SetBoxItem(1, Text("　　　 再　試　行         "));
  SetBoxItem(2, Text("　　プログラムの停止      "));
  int16_t choice = 1;
  ChooseFromBox(2, choice, 10, 30);
  if (choice == 2) ExitProgram();
  ClearWorkArea(kitState.workAreaColour);
}

void ExitProgram() {
  ResetScreen(1);
  SetTextColor(7);
  ClearScreen(ClearKind::all);
  MouseHideCursor();
  MouseReset();
  CloseAllFiles();
  RemoveFailureHandler();
  DisarmStopTrap();
  throw ProgramExit{0};
}
