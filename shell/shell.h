// The shell's main line: start-up, the restart point, the title bar and the main menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The title bar's title and version; the window and --version show them too.
inline constexpr std::string_view programTitle = "ミラのすうじばこ";
inline constexpr std::string_view programVersion = "Ver.2.1";

// The background every screen passes to ClearWorkArea.
inline int16_t workAreaColour = 11;

// The texts of ChooseFromBox: index 0 the heading, 1 onwards the buttons; 24 bytes each.
inline constexpr std::size_t boxItemBytes = 24;
inline std::array<std::string, 5> BoxItems;
// Stores a text as a box item: cut to 24 bytes, or filled with blanks to 24.
void SetBoxItem(std::size_t index, std::string_view text);

void SetPalette();
// Blanks text rows 2-25 and fills pixels (0,16)-(639,399); the title bar is never touched.
void ClearWorkArea(int16_t colour);

// The program from start-up to its end; leaves only by ProgramExit.
void MainLine();
// The restart point: arms the STOP trap, shows the credits, loads the pictures and "mira.dat",
// draws the title bar, runs the menu.
void RestartShell();
void MainMenu();
