// The STOP key dialog, the error dialog (the failure handler) and the orderly end.
#pragma once

#include <cstdint>

// Returns when the player chose to start over; the caller then goes back to its restart point.
void StopKeyDialog();
// The failure handler: returns to retry the failed operation, or ends the program.
void ErrorDialog(int16_t code);
// Clears the screen, closes files, removes the handler and the trap; throws ProgramExit{0}.
[[noreturn]] void ExitProgram();
