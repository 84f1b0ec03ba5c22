// Entry point of a build without a window: the program runs headless, driven by --script.
#include <cstdio>

#include "entry/script_backend.h"
#include "shell/run_program.h"

namespace {

std::unique_ptr<device::Backend> MakeBackend(const Options& options) {
  if (options.script) return MakeScriptBackend(options);
  std::fprintf(stderr, "mira: this build has no window; run it with --script FILE\n");
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) { return RunProgram(argc, argv, CommandLineTarget(MakeBackend)); }
