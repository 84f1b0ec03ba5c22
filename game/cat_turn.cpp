// The cat's turn: six pictures with counted pauses between them, ending at rest.
#include "game/cat_turn.h"

#include "device/clock.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "game/settings.h"

void PauseIdleSteps(int16_t steps) {
  for (int step = 1; step <= steps; ++step)
    IdleStep();  // int: a counter of int16_t would wrap at 32767
}

void CatTurnAt(int x, int y) {
  for (int turn = 0; turn < 3; ++turn) {
    PutImage(x, y, CatPicture(2));
    PauseIdleSteps(gameState.GameSettings.catDelay);
    PutImage(x, y, CatPicture(3));
    PauseIdleSteps(gameState.GameSettings.catDelay);
  }
  PutImage(x, y, CatPicture(1));
}
