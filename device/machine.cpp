// Resetting the whole machine: each module's own reset, in one place.
#include "device/machine.h"

#include "device/backend.h"
#include "device/beeper.h"
#include "device/clock.h"
#include "device/extra_glyphs.h"
#include "device/failure.h"
#include "device/files.h"
#include "device/keyboard.h"
#include "device/mouse.h"
#include "device/notices.h"
#include "device/pictures.h"
#include "device/random.h"
#include "device/recording.h"
#include "device/screen.h"
#include "device/stop_trap.h"

namespace device {

void ResetMachine() {
  // The file channel first: abandoning a write removes its temporary file in the old data folder.
  ResetFiles();
  ResetClock();  // before the screen: clearing it must not wait for owed time
  ResetScreenState();
  UseLanguageGlyphs(0);
  ClearKeyQueue();
  ResetStopTrap();
  ResetMouseModule();
  ResetRandom();
  recording::Reset();
  ResetPictureTables();
  ResetBeepCount();
  ResetNoticeTexts();
  RemoveFailureHandler();
  ResetBackend();
}

}  // namespace device
