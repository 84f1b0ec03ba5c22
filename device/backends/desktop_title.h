// The window's title: the game's name, the program's sound-off mark while the beep is off, and a
// short note that goes away.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <cstdint>
#include <optional>
#include <string>

namespace device {

class WindowTitle {
 public:
  static constexpr int64_t noteMicros = 2'000'000;

  WindowTitle(std::string name, std::string soundOffMark)
      : name(std::move(name)), soundOffMark(std::move(soundOffMark)) {}

  void SetMuted(bool muted) { this->muted = muted; }
  // A note shown after the name from now for two seconds.
  void ShowNote(std::string note, int64_t now);
  // Drops the note once its time is over; true when that changed the title.
  bool Expire(int64_t now);
  // When the note goes; none without one.
  std::optional<int64_t> NextChange() const;
  // UTF-8.
  std::string Text() const;

 private:
  std::string name, soundOffMark, note;
  bool muted = false;
  int64_t noteEnd = 0;
};

}  // namespace device
