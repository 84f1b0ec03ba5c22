// The key queue: filled by the back end, emptied one key per ReadKey; the keys held down over a
// screen's start, which act on it only once pressed again.
#include "device/keyboard.h"

#include <deque>
#include <set>

#include "device/backend.h"
#include "device/clock.h"
#include "device/input.h"
#include "device/operation.h"
#include "device/recording.h"

namespace {

// The machine's keyboard buffer holds 16 keys; more are dropped, as a real buffer does.
constexpr std::size_t keyBufferSize = 16;
std::deque<std::string> keyQueue;
// The back ends' keys down now, and those of them that were down when the screen came up.
std::set<std::string, std::less<>> keysDown, keysHeldOver;

}  // namespace

std::string ReadKey() {
  device::BeginOperation();
  device::OweTime(device::pollCostMicros, device::Cost::keyboardPoll);
  if (keyQueue.empty()) return {};
  std::string keyCode = std::move(keyQueue.front());
  keyQueue.pop_front();
  if (device::recording::on) device::recording::NoteKey(keyCode);
  return keyCode;
}

namespace device {

void ClearKeyQueue() {
  keyQueue.clear();
  keysDown.clear();
  keysHeldOver.clear();
}

void KeysAfresh() {
  keyQueue.clear();
  keysHeldOver = keysDown;
}

TextInputOn::TextInputOn() { CurrentBackend().TextInput(true); }
TextInputOn::~TextInputOn() { CurrentBackend().TextInput(false); }

void input::KeyTyped(std::string_view keyCode) {
  NoteInput(InputKind::key);
  if (keyQueue.size() < keyBufferSize) keyQueue.emplace_back(keyCode);
}

// A press that is no repeat is a new one even where the release was never seen (the window lost
// the keyboard meanwhile): it acts.
void input::KeyPressed(std::string_view source, std::string_view keyCode, bool repeat) {
  if (const auto held = keysHeldOver.find(source); held != keysHeldOver.end()) {
    if (repeat) return;
    keysHeldOver.erase(held);
  }
  if (!keysDown.contains(source)) keysDown.emplace(source);
  KeyTyped(keyCode);
}

void input::KeyReleased(std::string_view source) {
  if (const auto down = keysDown.find(source); down != keysDown.end()) keysDown.erase(down);
  if (const auto held = keysHeldOver.find(source); held != keysHeldOver.end())
    keysHeldOver.erase(held);
}

}  // namespace device
