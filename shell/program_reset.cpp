// ResetProgram: every layer's program-wide state at once, as ResetMachine does the device's.
#include "shell/program_reset.h"

#include "game/settings.h"
#include "screen_kit/kit_state.h"

void ResetProgram() {
  kitState = KitState{};
  gameState = GameState{};
}
