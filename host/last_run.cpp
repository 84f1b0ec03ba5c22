// The place of the last run's recording, by the XDG base directory rules.
#include "host/last_run.h"

#include <cstdlib>

namespace host {

std::filesystem::path LastRunFilePath() {
  std::filesystem::path state;
  // A relative XDG_STATE_HOME is invalid and ignored, as the rules say.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/') {
    state = xdg;
  } else {
    const char* home = std::getenv("HOME");
    state = std::filesystem::path(home != nullptr && *home != '\0' ? home : ".") / ".local/state";
  }
  return state / "mira" / "last-run.script";
}

}  // namespace host
