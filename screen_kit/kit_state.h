// The screen kit's program-wide state: the selection box's items, the work area's colour and the
// language of the texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen_kit/messages.h"

// Each layer keeps its program-wide state in one struct of its own, the start-up values as
// default member initialisers: the kit's here, the game's in game/settings.h (GameState). The
// kit may not see the game, so the one reset of both, the program's twin of
// device::ResetMachine, is ResetProgram in shell/, the layer that sees every other.
struct KitState {
  // The texts of ChooseFromBox (SetBoxItem): index 0 the heading, 1 onwards the buttons.
  std::array<std::string, 5> BoxItems;
  // The background every screen passes to ClearWorkArea.
  int16_t workAreaColour = 11;
  // SetLanguage, once before the first screen; Japanese, the original, until then.
  Language chosenLanguage = japanese;
};

inline KitState kitState;
