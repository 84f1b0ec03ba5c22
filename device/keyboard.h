// The keyboard: a queue of typed keys that ReadKey empties one key at a time.
#pragma once

#include <string>
#include <string_view>

// Never waits: the empty text when no key is waiting, else one key's code.
std::string ReadKey();

namespace device {
// The key queue emptied and no key held (a new machine).
void ClearKeyQueue();
// A screen comes up: the keys waiting are dropped, and the keys down now act on it only once
// released and pressed again; their repeats are dropped until then.
void KeysAfresh();

// While one lives, the printable keys type what the player's keyboard shows on them (capitals
// with Shift, the layout's signs), where the platform can tell; else as when none lives.
class TextInputOn {
 public:
  TextInputOn();
  ~TextInputOn();
  TextInputOn(const TextInputOn&) = delete;
  TextInputOn& operator=(const TextInputOn&) = delete;
};
}  // namespace device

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
inline constexpr char tab[] = "\t";
inline constexpr std::string_view backTab{"\0\x0f", 2};  // Shift+Tab
inline constexpr char backspace[] = "\b";
}  // namespace key
