// The STOP key trap: armed, suspended (one press remembered) or disarmed.
#pragma once

// Thrown by the next device operation after a STOP press while the trap is armed. The shell's
// top-level loop catches it and runs the STOP dialog; the interrupted screen is abandoned.
struct StopKeyPressed {};

// Thrown by the next device operation after the player asked to quit (window closed, SIGTERM).
// The shell catches it and runs ExitProgram.
struct QuitRequested {};

void ArmStopTrap();      // a press remembered while suspended is delivered at the next operation
void SuspendStopTrap();  // presses from now on are remembered (one at most), not delivered
void DisarmStopTrap();   // presses are ignored and a remembered press is forgotten

namespace device {
// Disarmed, with no press and no wish to quit waiting: as at start-up.
void ResetStopTrap();
}  // namespace device
