// The how-to-play pages, which the main menu starts.
#pragma once

// Shows the three pages until the player closes them.
void HowToPlay();
