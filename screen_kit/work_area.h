// The work area below the title bar: every screen clears it to its background before it draws.
#pragma once

#include <cstdint>

// Blanks text rows 2-25 and fills pixels (0,16)-(639,399) with `colour` (the screens pass
// kitState.workAreaColour); the title bar is never touched.
void ClearWorkArea(int16_t colour);
