// The screens the main menu starts.
#pragma once

void PlayGame();     // game/play.cpp
void RulesScreen();  // rules/rules_screen.cpp
void HowToPlay();    // help/how_to_play.cpp
