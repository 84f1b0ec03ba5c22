// Which back end the machine runs on; without one, a quiet one on a virtual clock (unit tests).
#include "device/backend.h"

#include "device/quiet_backend.h"

namespace device {
namespace {

// No window, no sound, no input; time passes on a virtual clock from noon.
VirtualClockBackend quietBackend;
Backend* installed = &quietBackend;

}  // namespace

void InstallBackend(Backend* backend) { installed = backend != nullptr ? backend : &quietBackend; }

Backend& CurrentBackend() { return *installed; }

void ResetBackend() {
  quietBackend = VirtualClockBackend{};
  installed = &quietBackend;
}

}  // namespace device
