// The one narrow interface between the machine and a platform: time, frames, input, beep.
#pragma once

#include <cstdint>
#include <string>

namespace device {

// What a back end's waits are; the clock paces each kind in its own way (device/clock.cpp).
enum class WaitKind {
  virtualClock,  // a virtual clock moved by exactly what is asked, at no cost
  wallClock,     // sleeps on the wall clock, and each wake costs processor time (desktop, page)
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Whether a pointing device (the mouse driver) is there at all.
  virtual bool HasMouse() = 0;
  // What PassTime's waits are.
  virtual WaitKind Waits() const = 0;
  // Delivers the input pending now through device/input.h and presents the screen if a frame is
  // due. The clock decides when it is called (at the start of device operations).
  virtual void TakeEvents() = 0;
  // Waits up to `micros`, delivering input as it arrives and presenting the screen when it
  // changed; input ends the wait early. Returns the time that really passed: less than asked
  // after input, more when the wait came back late. A wall clock's wait that ends just before a
  // pending frame's slot (within a millisecond) lasts until the slot and shows the frame.
  virtual int64_t PassTime(int64_t micros) = 0;
  // When the screen changed since it was last presented: how long until it may be presented (0:
  // now; frames are limited to the display's rate). -1 when there is nothing to present. The
  // clock asks after a change and after a wait, and pays owed time up to then.
  virtual int64_t FrameDueInMicros() { return -1; }
  // On a virtual clock: how long from the back end's present time it has nothing to do (no input
  // comes, nothing is presented, waits pass exactly what is asked, and its time of day runs on
  // with its time), so the clock may let that much pass without asking and tell it later in one
  // PassTime. 0: the clock asks at every operation and every cost.
  virtual int64_t QuietMicros() const { return 0; }
  // Seconds since midnight of the back end's clock (wall clock, or virtual).
  virtual double SecondsSinceMidnight() = 0;
  // Sounds one beep of the machine and returns at once: no timing waits for the sound.
  virtual void Beep() = 0;
  // Shows or hides the platform's pointer over the screen (the mouse driver's cursor).
  virtual void ShowPointer(bool shown) = 0;
  // Moves the pointer to screen pixel (x, y) where the platform lets a program do that.
  virtual void WarpPointer(int x, int y) = 0;
  // Whether the program now reads a text typed (a name): a back end that can then gives the
  // printable keys as the keyboard's layout, Shift and Caps Lock make them, and keys else.
  virtual void TextInput(bool /*on*/) {}
  // A file of the data folder has been written completely. The web back end stores it in the
  // browser; a store that fails goes to the failure handler (ReportFailure) and is tried again.
  virtual void FileWritten(const std::string& /*path*/) {}
  // A file of the data folder is about to be read. The web back end brings in the copy the
  // browser's storage has when memory holds none, so a file put back there is found.
  virtual void FileToRead(const std::string& /*path*/) {}
  // A save is about to read the file of the data folder it replaces, holding the other saves of
  // this machine off. The web back end holds the other tabs' saves of it off too, until
  // SaveEnded, and brings in the copy the browser's storage has, which another tab may have
  // saved since this one read it.
  virtual void FileToReplace(const std::string& /*path*/) {}
  // The save that FileToReplace began has ended: written (after FileWritten) or abandoned.
  virtual void SaveEnded(const std::string& /*path*/) {}
  // A file the program keeps in the data folder beside the original's (the ranking's recordings)
  // was written whole, or removed. The web back end keeps it in, or drops it from, the browser's
  // storage, as best it can: such a file never brings the error dialog.
  virtual void SideFileWritten(const std::string& /*path*/) {}
  virtual void SideFileRemoved(const std::string& /*path*/) {}
};

// The back end installed, never null; only InstallBackend and ResetBackend set it. Every device
// operation asks for it, so the question is answered inline.
extern Backend* installedBackend;
// Whether its waits are on a virtual clock: asked at every poll, so kept beside it.
extern bool virtualClockInstalled;

void InstallBackend(Backend* backend);
inline Backend& CurrentBackend() { return *installedBackend; }
// The quiet back end installed again, its virtual clock back at noon of the start.
void ResetBackend();

}  // namespace device
