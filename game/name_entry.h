// The name keyboard shown when a score makes the ranking.
#pragma once

#include <string>

// Lets the player compose a name of 1 to 8 full-width kana with the mouse, or with the arrows and
// rōmaji on the keyboard (in English 1 to 16 letters, figures and signs, typed as they are);
// returns it in CP932.
std::string NameEntry();
