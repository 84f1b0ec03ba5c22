// The play screen's score text; PlayGame itself is declared with the other screens.
#pragma once

#include <string>

// The score as the score box shows it: five full-width figures, blanks in front. The box has
// room for five figures, so a score above 99999 shows as 99999.
std::string ScoreText(float gameScore);
