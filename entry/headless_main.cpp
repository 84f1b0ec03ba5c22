// Entry point of a build without a window: the program runs headless, driven by --script.
#include <cstdio>
#include <fstream>

#include "entry/script_backend.h"
#include "shell/run_program.h"

int main(int argc, char** argv) {
  std::ifstream scriptFile;  // the script a headless run reads; outlives the back end
  return RunProgram(argc, argv,
                    {.language = LanguageOfCommandLine,
                     .pictureFallback = PicturesOfChoice,
                     .makeBackend = [&](const Options& options) -> std::unique_ptr<device::Backend> {
                       if (options.script) return MakeScriptBackend(options, scriptFile);
                       std::fprintf(stderr, "mira: this build has no window; run it with --script FILE\n");
                       return nullptr;
                     }});
}
