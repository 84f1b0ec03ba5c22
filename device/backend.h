// The one narrow interface between the machine and a platform: time, frames, input, beep.
#pragma once

#include <cstdint>
#include <string>

namespace device {

class Backend {
 public:
  virtual ~Backend() = default;

  // Whether a pointing device (the mouse driver) is there at all.
  virtual bool HasMouse() = 0;
  // Delivers pending input through device/input.h. Called at the start of every device
  // operation, so it must be cheap (rate-limit any real work).
  virtual void TakeEvents() = 0;
  // Lets up to `micros` of program time pass, presenting the screen when it changed. May return
  // early when input arrives. Returns the time that passed.
  virtual int64_t PassTime(int64_t micros) = 0;
  // Owed time is paid once at least this much has gathered (0: pay every cost at once).
  virtual int64_t PaymentInterval() const = 0;
  // Seconds since midnight of the back end's clock (wall clock, or virtual).
  virtual double SecondsSinceMidnight() = 0;
  virtual void Beep() = 0;
  virtual void ShowPointer(bool shown) = 0;
  virtual void WarpPointer(int x, int y) = 0;
  // A file of the data folder has been written completely (the web back end persists it).
  virtual void FileWritten(const std::string& /*path*/) {}
};

void InstallBackend(Backend* backend);
Backend& CurrentBackend();
// The quiet back end installed again, its virtual clock back at noon of the start.
void ResetBackend();

}  // namespace device
