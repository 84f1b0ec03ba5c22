// The cat's turn to look back, shared by the play screen and the rules screen's test.
#pragma once

#include <cstdint>

// Counts idle steps from 1 up to steps; none when steps is 0 or less.
void PauseIdleSteps(int16_t steps);
// Pose 2, a pause, pose 3, a pause, three times over, then pose 1, all at (x, y); the pause is
// GameSettings.catDelay idle steps.
void CatTurnAt(int x, int y);
