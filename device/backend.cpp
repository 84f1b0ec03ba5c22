// Which back end the machine runs on; without one, a quiet one on a virtual clock (unit tests).
#include "device/backend.h"

#include "device/clock.h"
#include "device/operation.h"
#include "device/quiet_backend.h"

namespace device {
namespace {

// No window, no sound, no input; time passes on a virtual clock from noon.
VirtualClockBackend quietBackend;

}  // namespace

Backend* installedBackend = &quietBackend;
bool virtualClockInstalled = true;

void InstallBackend(Backend* backend) {
  installedBackend = backend != nullptr ? backend : &quietBackend;
  virtualClockInstalled = installedBackend->Waits() == WaitKind::virtualClock;
  operationCount = 0;
  ForgetQuietTime();
}

void ResetBackend() {
  quietBackend = VirtualClockBackend{};
  InstallBackend(&quietBackend);
}

}  // namespace device
