// The credits screen's cat on the virtual clock: each picture put at the program time the
// screen's rules give, to the microsecond.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/machine.h"
#include "device/pictures.h"
#include "device/quiet_backend.h"
#include "device/screen.h"
#include "shell/credits.h"
#include "tests/support/scripted_backend.h"
#include "tests/unit/temporary_data_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int catX = 180, catY = 180;

// Notes each change of the cat's place with the program time it was made at: on the virtual
// clock the back end is asked for input as every device operation begins, so a picture put by
// one operation is seen as the next one begins, before that one costs anything. The screen's
// own drawing, before the first poll, is not noted. After `changesWanted` changes it types a key;
// a screen that has not ended a minute on is given up.
class CatWatcher final : public device::VirtualClockBackend {
 public:
  struct Change {
    int64_t programMicros;
    std::string cat;  // the pixels of the cat's place, row by row
  };

  explicit CatWatcher(std::size_t changesWanted) : changesWanted(changesWanted) {}

  void TakeEvents() override {
    if (device::ProgramMicros() > giveUpMicros && !gaveUp) {
      gaveUp = true;
      throw StillWaiting("the credits still run after a minute of program time");
    }
    std::string cat = CatPlace();
    if (cat == seen) return;
    seen = cat;
    if (device::ProgramMicros() == 0 || changes.size() == changesWanted) return;
    changes.push_back({device::ProgramMicros(), std::move(cat)});
    if (changes.size() == changesWanted) device::input::KeyTyped(" ");
  }

  std::vector<Change> changes;

 private:
  static std::string CatPlace() {
    const ImageBlockSize size = ImageBlockSizeOf(CatPicture(1));
    std::string pixels;
    for (int y = catY; y < catY + size.height; ++y)
      for (int x = catX; x < catX + size.width; ++x)
        pixels.push_back(static_cast<char>(device::Screen().pixels[y * screen::width + x]));
    return pixels;
  }

  static constexpr int64_t giveUpMicros = 60'000'000;
  std::size_t changesWanted;
  std::string seen;
  bool gaveUp = false;
};

class CreditsTiming : public TemporaryDataFolder {
 protected:
  void SetUp() override {
    TemporaryDataFolder::SetUp();
    fs::copy_file(fs::path(MIRA_SOURCE_DIR) / "data/NYAN.PAT", PathOf("NYAN.PAT"));
  }
};

// What the screen's rules make of time: a keyboard poll costs 200 µs and nothing else the screen
// does costs any; the cat rests from one poll after the cycle begins until the clock's seconds
// have changed twice, each poll reading them again; then it turns three times, each picture
// 500 polls.
struct Expected {
  int64_t programMicros;
  int pose;
};
std::vector<Expected> ExpectedPictures(int64_t startOfDayMicros, std::size_t count) {
  constexpr int64_t pollMicros = 200;
  constexpr int64_t framePolls = 500;
  const auto second = [&](int64_t t) { return (startOfDayMicros + t) / 1'000'000; };
  std::vector<Expected> pictures;
  int64_t t = 0;
  while (pictures.size() < count) {
    t += pollMicros;
    pictures.push_back({t, 1});
    for (int change = 0; change < 2; ++change) {
      const int64_t start = second(t);
      do t += pollMicros;
      while (second(t) == start);
    }
    for (int turn = 0; turn < 3; ++turn) {
      for (int pose : {2, 3}) {
        pictures.push_back({t, pose});
        t += framePolls * pollMicros;
      }
    }
  }
  pictures.resize(count);
  return pictures;
}

// Two whole cycles and the start of a third, from a quarter past a second: the first rest ends
// 0.75 s and one second on, the next ones wherever the turn left the clock.
TEST_F(CreditsTiming, EachPictureOfTheCatComesAtTheProgramTimeTheRulesGive) {
  constexpr std::size_t pictures = 17;
  CatWatcher watcher(pictures);
  constexpr int64_t startOfDayMicros = (12 * 3600) * 1'000'000LL + 250'000;
  watcher.startOfDay = double(startOfDayMicros) / 1e6;
  device::InstallBackend(&watcher);
  ShowCredits();
  device::InstallBackend(&backend);

  const std::vector<Expected> expected = ExpectedPictures(startOfDayMicros, pictures);
  ASSERT_EQ(watcher.changes.size(), pictures);
  // The poses as first seen: at rest, then the two of the turn, all different.
  const std::string poses[] = {watcher.changes[0].cat, watcher.changes[1].cat,
                               watcher.changes[2].cat};
  EXPECT_NE(poses[0], poses[1]);
  EXPECT_NE(poses[1], poses[2]);
  EXPECT_NE(poses[0], poses[2]);
  for (std::size_t i = 0; i < pictures; ++i) {
    SCOPED_TRACE("picture " + std::to_string(i) + ", pose " + std::to_string(expected[i].pose));
    EXPECT_EQ(watcher.changes[i].programMicros, expected[i].programMicros);
    EXPECT_TRUE(watcher.changes[i].cat == poses[expected[i].pose - 1]);
  }
}

}  // namespace
