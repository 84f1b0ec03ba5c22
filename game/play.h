// The play screen, which the main menu starts, and its score text.
#pragma once

#include <string>

// One game, from the empty well to the game-over box; back to the caller for the menu.
void PlayGame();

// The score as the score box shows it: five full-width figures, blanks in front. The box has
// room for five figures, so a score above 99999 shows as 99999.
std::string ScoreText(float gameScore);
