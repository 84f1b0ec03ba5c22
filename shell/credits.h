// The credits screen shown at every start: the maker's notice and the cat on its rings.
#pragma once

// Loads the cat pictures and shows the screen until a key is pressed; the key is consumed.
void ShowCredits();
