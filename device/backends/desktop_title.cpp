// The window title's text and the end of its note.
#include "device/backends/desktop_title.h"

namespace device {

void WindowTitle::ShowNote(std::string text, int64_t now) {
  note = std::move(text);
  noteEnd = now + noteMicros;
}

bool WindowTitle::Expire(int64_t now) {
  if (note.empty() || now < noteEnd) return false;
  note.clear();
  return true;
}

std::optional<int64_t> WindowTitle::NextChange() const {
  if (note.empty()) return std::nullopt;
  return noteEnd;
}

std::string WindowTitle::Text() const {
  std::string text = name;
  if (muted) text += " " + soundOffMark;
  // Not an em dash: with one, SDL left the X title (_NET_WM_NAME) unchanged under the C locale.
  if (!note.empty()) text += " - " + note;
  return text;
}

}  // namespace device
