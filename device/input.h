// What the back ends deliver to the machine: typed keys, the STOP key, the pointer, quit.
#pragma once

#include <string_view>

namespace device::input {

enum class MouseButton { left, right };

// One key stroke in the codes ReadKey returns: one byte, or 0 followed by a scan code.
void KeyTyped(std::string_view keyCode);
void StopKeyHit();
// Pointer position in screen pixels; the caller clamps to 0-639, 0-399.
void PointerMoved(int x, int y);
// A press is latched until the program's next mouse poll, so a quick click is never lost.
void PointerButton(MouseButton button, bool down);
// The player closed the window or the process was asked to terminate.
void QuitWished();

}  // namespace device::input

// Key codes as ReadKey returns them.
namespace key {
inline constexpr char returnKey[] = "\r";
inline constexpr char escape[] = "\x1b";
inline constexpr char space[] = " ";
inline constexpr std::string_view right{"\0\x4d", 2};
inline constexpr std::string_view left{"\0\x4b", 2};
inline constexpr std::string_view up{"\0\x48", 2};
inline constexpr std::string_view down{"\0\x50", 2};
inline constexpr std::string_view insert{"\0\x52", 2};
inline constexpr std::string_view del{"\0\x53", 2};
inline constexpr std::string_view home{"\0\x47", 2};
}  // namespace key
