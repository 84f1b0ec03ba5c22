// The rules screen, which the main menu starts.
#pragma once

// Sets the digit range, the stop rule and the cat's speed; saves "mira.dat" when the player leaves
// with きめたよ.
void RulesScreen();
