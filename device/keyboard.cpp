// The key queue: filled by the back end, emptied one key per ReadKey.
#include "device/keyboard.h"

#include <deque>

#include "device/backend.h"
#include "device/clock.h"
#include "device/input.h"
#include "device/operation.h"

namespace {

// The machine's keyboard buffer holds 16 keys; more are dropped, as a real buffer does.
constexpr std::size_t keyBufferSize = 16;
std::deque<std::string> keyQueue;

}  // namespace

std::string ReadKey() {
  device::BeginOperation();
  device::OweTime(device::pollCostMicros, device::Cost::keyboardPoll);
  if (keyQueue.empty()) return {};
  std::string keyCode = std::move(keyQueue.front());
  keyQueue.pop_front();
  return keyCode;
}

namespace device {

void ClearKeyQueue() { keyQueue.clear(); }

TextInputOn::TextInputOn() { CurrentBackend().TextInput(true); }
TextInputOn::~TextInputOn() { CurrentBackend().TextInput(false); }

void input::KeyTyped(std::string_view keyCode) {
  NoteInput(InputKind::key);
  if (keyQueue.size() < keyBufferSize) keyQueue.emplace_back(keyCode);
}

}  // namespace device
