// Entry point of the web page: the program in the page's canvas, in the page's language.
#include <emscripten.h>

#include "device/backends/web.h"
#include "device/recording.h"
#include "shell/run_program.h"

namespace {

// The page's language, not --lang: the page chooses it.
std::optional<Language> PageLanguage(const Options&) {
  return LanguageNamed(device::WebPageLanguage()).value_or(japanese);
}

// The page's folder is the player's, kept in the browser's storage: as for the per-user folder,
// the pictures it lacks are the delivered ones.
std::filesystem::path DeliveredPictures(const host::DataFolderChoice&) {
  return host::DeliveredDataFolder();
}

std::unique_ptr<device::Backend> MakeBackend(const Options&) { return device::MakeWebBackend(); }

// Every run is recorded in memory; the page offers it for download, and where the error dialog
// keeps it (web/recording_pre.js hears it kept there).
std::filesystem::path PageLastRunFile() { return "/tmp/last-run.script"; }

}  // namespace

// The run's recording so far, for the page's download (web/recording_pre.js).
extern "C" EMSCRIPTEN_KEEPALIVE const char* MiraRecordingSoFar() {
  return device::recording::Text().c_str();
}

int main(int argc, char** argv) {
  return RunProgram(argc, argv,
                    {.language = PageLanguage,
                     .pictureFallback = DeliveredPictures,
                     .makeBackend = MakeBackend,
                     .lastRunFile = PageLastRunFile});
}
