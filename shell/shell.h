// The shell's main line: start-up, the restart point, the title bar and the main menu.
#pragma once

#include <string>
#include <string_view>

// The title bar's title and version; the window and --version show them too.
inline constexpr std::string_view programTitle = "ミラのすうじばこ";
inline constexpr std::string_view programVersion = "Ver.2.1";

// The title and the version (the window's title, --version's answer), in the run's language,
// UTF-8.
std::string TitleAndVersion();

// The program from start-up to its end; leaves only by ProgramExit.
void MainLine();
// The restart point: arms the STOP trap, shows the credits, loads the pictures and "mira.dat",
// draws the title bar, runs the menu.
void RestartShell();
void MainMenu();
