// The program's own state back to its start-up values: the twin of device::ResetMachine.
#pragma once

// The screen kit's KitState and the game's GameState, each replaced by a fresh one. Here, in the
// shell, because it is the one layer that sees both (the kit may not include the game). The
// machine is device::ResetMachine's; tests begin and end with both.
void ResetProgram();
