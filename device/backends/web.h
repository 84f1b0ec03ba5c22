// The web back end (emscripten): the game in a browser page's canvas.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <memory>
#include <string>

#include "device/backend.h"

namespace device {

// Takes over the page's canvas (#screen), keyboard, pointer, touch and sound.
std::unique_ptr<Backend> MakeWebBackend();
// The code of the page's language ("ja", "en", …): its language list's choice, else the browser's
// language (web/texts.js).
std::string WebPageLanguage();

}  // namespace device
