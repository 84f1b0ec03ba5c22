// Start-up, the restart point with its title bar, and the top-level loop that takes the STOP key.
#include "shell/shell.h"

#include <cstdio>

#include "device/failure.h"
#include "device/mouse.h"
#include "device/screen.h"
#include "device/stop_trap.h"
#include "game/datafile.h"
#include "game/play.h"
#include "help/how_to_play.h"
#include "rules/rules_screen.h"
#include "screen_kit/dialogs.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/messages.h"
#include "screen_kit/palette.h"
#include "screen_kit/selection_box.h"
#include "screen_kit/work_area.h"
#include "shell/credits.h"
#include "shell/load_pictures.h"

namespace {

constexpr std::string_view makersNotice = "(C) 2026 Mira Team";  // 18 single-byte characters

void DrawTitleBar() {
  FillBox(0, 0, 639, 15, 1);
  ClearWorkArea(kitState.workAreaColour);
  SetTextColor(7);
  MoveTextCursor(1, 28);
  PrintText(Text(programTitle), false);
  PrintText(" ", false);
  PrintText(programVersion, true);
  MoveTextCursor(1, 60);
  PrintText(makersNotice, true);
}

// Once per run: the mouse check, the display, the palette. The start-up values of the settings
// and the work area's colour are those of GameState and KitState.
void StartUp() {
  if (!MouseAvailable()) {
    std::printf("%s\n", Utf8Text("マウスドライバを組み込んで下さい。").c_str());
    throw ProgramExit{1};
  }
  ResetScreen(1);
  ClearScreen(ClearKind::all);
  SetPalette();
}

}  // namespace

void RestartShell() {
  ArmStopTrap();
  InstallFailureHandler(ErrorDialog);
  ShowCredits();
  LoadDigitPictures();
  LoadDataFile();
  DrawTitleBar();
  MainMenu();
}

void MainMenu() {
  for (;;) {
    ClearWorkArea(kitState.workAreaColour);
    SetBoxItem(0, Text(" 　【メ　ニ　ュ　ー】　 "));
    SetBoxItem(1, Text("    ゲームをはじめる　  "));
    SetBoxItem(2, Text("　   ルールをきめる　   "));
    SetBoxItem(3, Text("　 やりかたのせつめい　 "));
    SetBoxItem(4, Text("　　 お　し　ま　い　　 "));
    int16_t choice = 1;
    ChooseFromBox(4, choice, 7, 29);
    switch (choice) {
      case 1: PlayGame(); break;
      case 2: RulesScreen(); break;
      case 3: HowToPlay(); break;
      default: ExitProgram();
    }
  }
}

std::string TitleAndVersion() { return Utf8Text(programTitle) + " " + std::string(programVersion); }

void MainLine() {
  try {
    StartUp();
  } catch (const QuitRequested&) {
    throw ProgramExit{0};  // the window was closed before the display was set up
  }

  // The restart point. The STOP key and the wish to quit unwind whatever screen runs; a file
  // that an interrupted load or save left open is closed as it unwinds (device::OpenFileGuard),
  // and a save cut short keeps the old file whole.
  enum class Next { restart, stopDialog, exit } next = Next::restart;
  for (;;) {
    try {
      switch (next) {
        case Next::restart: RestartShell(); break;
        case Next::stopDialog:
          StopKeyDialog();
          next = Next::restart;
          break;
        case Next::exit: ExitProgram();
      }
    } catch (const StopKeyPressed&) {
      next = Next::stopDialog;
    } catch (const QuitRequested&) {
      next = Next::exit;
    }
  }
}
