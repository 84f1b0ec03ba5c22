// The page's keyboard table: the browser's key names to the machine's keys and its STOP key.
#include "device/backends/web_keys.h"

#include "device/extra_glyphs.h"
#include "device/keyboard.h"

namespace device {
namespace {

using Kind = WebKey::Kind;

struct NamedKey {
  std::string_view name;
  std::string_view code;
};

// The browser's key names and the codes ReadKey gives for them. Function keys are left to the
// browser (F5 reloads, F12 opens its tools).
constexpr NamedKey namedKeys[] = {
    {"Enter", key::returnKey},  {"Escape", key::escape},  {" ", key::space},
    {"ArrowRight", key::right}, {"ArrowLeft", key::left}, {"ArrowUp", key::up},
    {"ArrowDown", key::down},   {"Insert", key::insert},  {"Delete", key::del},
    {"Home", key::home},        {"Tab", key::tab},        {"Backspace", key::backspace},
};

// Pause, which browsers name "Cancel" with Ctrl held (Break), and Ctrl+C, the break key of BASIC
// machines.
bool IsStopKey(std::string_view name, HeldModifiers held) {
  if (name == "Pause" || name == "Cancel") return true;
  return held.control && !held.alt && !held.meta && (name == "c" || name == "C");
}

}  // namespace

WebKey WebKeyMeaning(std::string_view name, HeldModifiers held) {
  if (IsStopKey(name, held)) return {Kind::stop, {}};
  if (held.control || held.alt || held.meta) return {};
  if (name == "Tab" && held.shift) return {Kind::typed, std::string(key::backTab)};
  for (const NamedKey& named : namedKeys)
    if (name == named.name) return {Kind::typed, std::string(named.code)};
  if (name.size() == 1 && name[0] > ' ' && name[0] <= '~') return {Kind::typed, std::string(name)};
  // A letter of the language's own, as its byte.
  if (const std::string letter = extra_glyphs::TypedLetters(name);
      name.size() > 1 && letter.size() == 1)
    return {Kind::typed, letter};
  return {};
}

}  // namespace device
