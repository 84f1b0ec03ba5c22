// The installed failure handler, and the plain end of the program when none is installed.
#include "device/failure.h"

#include <cstdio>

namespace {
FailureHandler installedHandler = nullptr;
}

void InstallFailureHandler(FailureHandler handler) { installedHandler = handler; }

void RemoveFailureHandler() { installedHandler = nullptr; }

void ReportFailure(int16_t code) {
  if (installedHandler == nullptr) {
    std::fprintf(stderr, "mira: a device operation failed with code %d\n", code);
    throw ProgramExit{1};
  }
  installedHandler(code);
}
