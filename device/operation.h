// The start of every device operation of the screen, keyboard, clock, files and mouse.
#pragma once

namespace device {

// Takes in the back end's pending input and acts on a STOP press (StopKeyPressed) or a wish
// to quit (QuitRequested) before the operation does anything.
void BeginOperation();

}  // namespace device
