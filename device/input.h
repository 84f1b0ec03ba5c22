// What the back ends deliver to the machine: typed keys, the STOP key, the pointer, quit.
#pragma once

#include <string_view>

namespace device::input {

enum class MouseButton { left, right };

// One key stroke in the codes ReadKey returns: one byte, or 0 followed by a scan code.
void KeyTyped(std::string_view keyCode);
// A key or button of the platform went down (`repeat`: its auto-repeat while held) or came up.
// `source` is the back end's name for it, the same at its press, its repeats and its release.
// A key down when a screen comes up acts there only once released and pressed again.
void KeyPressed(std::string_view source, std::string_view keyCode, bool repeat);
void KeyReleased(std::string_view source);
void StopKeyHit();
// Pointer position in screen pixels; the caller clamps to 0-639, 0-399.
void PointerMoved(int x, int y);
// A finger on the screen at (x, y), in screen pixels as PointerMoved takes them: the pointer goes
// there, or to the middle of the one button the finger nearly hit (device/touch_targets.h).
void FingerAt(int x, int y);
// A press is latched until the program's next mouse poll, so a quick click is never lost.
void PointerButton(MouseButton button, bool down);
// The player closed the window or the process was asked to terminate.
void QuitWished();

}  // namespace device::input
