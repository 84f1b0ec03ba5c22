// The start of every device operation of the screen, keyboard, clock, files and mouse.
#pragma once

#include <cstdint>

namespace device {

// The device operations begun since the back end was installed: where a recording places what
// the program saw.
extern int64_t operationCount;
inline int64_t OperationCount() { return operationCount; }

// Takes in the back end's pending input and acts on a STOP press (StopKeyPressed) or a wish
// to quit (QuitRequested) before the operation does anything.
void BeginOperation();

}  // namespace device
