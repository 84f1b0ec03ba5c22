// Where the recording of the last run that met an error is kept, for a bug report.
#pragma once

#include <filesystem>

namespace host {

// $XDG_STATE_HOME/mira/last-run.script, by default ~/.local/state/mira/last-run.script.
std::filesystem::path LastRunFilePath();

}  // namespace host
