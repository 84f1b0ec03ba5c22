// Which back end the machine runs on; without one, a quiet one on a virtual clock (unit tests).
#include "device/backend.h"

namespace device {
namespace {

// No window, no sound, no input; time passes on a virtual clock from noon.
class QuietBackend final : public Backend {
 public:
  bool HasMouse() override { return true; }
  void TakeEvents() override {}
  int64_t PassTime(int64_t micros) override {
    virtualMicros += micros;
    return micros;
  }
  int64_t PaymentInterval() const override { return 0; }
  double SecondsSinceMidnight() override { return 12 * 3600.0 + double(virtualMicros) / 1e6; }
  void Beep() override {}
  void ShowPointer(bool) override {}
  void WarpPointer(int, int) override {}

 private:
  int64_t virtualMicros = 0;
};

QuietBackend quietBackend;
Backend* installed = &quietBackend;

}  // namespace

void InstallBackend(Backend* backend) { installed = backend != nullptr ? backend : &quietBackend; }

Backend& CurrentBackend() { return *installed; }

}  // namespace device
