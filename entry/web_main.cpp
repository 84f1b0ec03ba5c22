// Entry point of the web page: the program in the page's canvas, in the page's language.
#include "device/backends/web.h"
#include "shell/run_program.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv,
                    {// The page's language, not --lang: the page chooses it.
                     .language = [](const Options&) -> std::optional<Language> {
                       return device::WebPageInEnglish() ? Language::english : Language::japanese;
                     },
                     // The page's folder is the player's, kept in the browser's storage: as for the
                     // per-user folder, the pictures it lacks are the delivered ones.
                     .pictureFallback = [](const host::DataFolderChoice&) { return host::DeliveredDataFolder(); },
                     .makeBackend = [](const Options&) { return device::MakeWebBackend(); }});
}
