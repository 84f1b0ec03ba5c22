// The work area below the title bar: every screen clears it to its background before it draws.
#pragma once

#include <cstdint>

// The background every screen passes to ClearWorkArea.
inline int16_t workAreaColour = 11;

// Blanks text rows 2-25 and fills pixels (0,16)-(639,399); the title bar is never touched.
void ClearWorkArea(int16_t colour);
