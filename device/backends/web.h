// The web back end (emscripten): the game in a browser page's canvas.
#pragma once

#include <memory>

#include "device/backend.h"

namespace device {

// Takes over the page's canvas (#screen), keyboard, pointer, touch and sound.
std::unique_ptr<Backend> MakeWebBackend();

}  // namespace device
