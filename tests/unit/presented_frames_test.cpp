// What a player sees when: the frames presented and the beeps sounded on a simulated wall clock,
// for the credits, the menu, a game, the cat's turn and the STOP dialog, against recordings kept
// in tests/unit/golden/ (made with the pacing before the program slept ahead). Frames must come in
// the same order and each at the same real time to within one display frame, and at the same
// program time; the number of waits (the process's wakes) is reported and must not grow.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device/backend.h"
#include "device/input.h"
#include "device/keyboard.h"
#include "device/machine.h"
#include "device/screen.h"
#include "game/cat_turn.h"
#include "game/settings.h"
#include "screen_kit/palette.h"
#include "shell/load_pictures.h"
#include "shell/shell.h"
#include "tests/support/wall_clock_recorder.h"
#include "tests/unit/temporary_data_folder.h"

namespace {

namespace fs = std::filesystem;
using device::input::KeyTyped;
using device::input::MouseButton;
using device::input::PointerButton;
using device::input::PointerMoved;

constexpr int64_t ms = 1000;

fs::path GoldenFile(const std::string& name) {
  return fs::path(MIRA_SOURCE_DIR) / "tests/unit/golden" / name;
}

struct Recorded {
  std::vector<WallClockRecorder::Shown> frames, beeps;
  int waits = 0;
};

Recorded Parse(const std::string& text) {
  Recorded recorded;
  std::istringstream lines(text);
  std::string kind;
  while (lines >> kind) {
    WallClockRecorder::Shown s{};
    if (kind == "waits") {
      lines >> recorded.waits;
    } else if (kind == "frame") {
      lines >> s.realMicros >> s.programMicros >> s.frameHash;
      recorded.frames.push_back(s);
    } else if (kind == "beep") {
      lines >> s.realMicros >> s.programMicros;
      recorded.beeps.push_back(s);
    }
  }
  return recorded;
}

class PresentedFramesTest : public TemporaryDataFolder {
 protected:
  void SetUp() override {
    TemporaryDataFolder::SetUp();
    for (const char* name : {"NYAN.PAT", "NUM1TO9.PAT", "mira.dat"})
      fs::copy_file(fs::path(MIRA_SOURCE_DIR) / "data" / name, PathOf(name));
  }

  // Runs the scene on the recorder until its end, then checks the recording against the golden
  // file of that name (or writes it, with MIRA_UPDATE_GOLDENS set).
  void Check(WallClockRecorder& recorder, const std::string& golden, void (*scene)()) {
    device::InstallBackend(&recorder);
    EXPECT_THROW(scene(), RecordingEnded);
    device::InstallBackend(&backend);
    const std::string text =
        recorder.Recording() + "waits " + std::to_string(recorder.waits) + "\n";
    if (std::getenv("MIRA_UPDATE_GOLDENS") != nullptr) {
      std::ofstream(GoldenFile(golden)) << text;
      return;
    }
    std::ifstream in(GoldenFile(golden));
    ASSERT_TRUE(in) << "no golden recording " << golden;
    const Recorded before = Parse(std::string(std::istreambuf_iterator<char>(in), {}));
    const Recorded now = Parse(text);
    ASSERT_FALSE(before.frames.empty());
    ASSERT_EQ(now.frames.size(), before.frames.size()) << text;
    for (std::size_t i = 0; i < now.frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i) + " shown at " +
                   std::to_string(before.frames[i].realMicros) + " µs before");
      EXPECT_EQ(now.frames[i].frameHash, before.frames[i].frameHash);
      EXPECT_NEAR(double(now.frames[i].realMicros), double(before.frames[i].realMicros),
                  WallClockRecorder::frameMicros);
      EXPECT_NEAR(double(now.frames[i].programMicros), double(before.frames[i].programMicros),
                  WallClockRecorder::frameMicros);
    }
    ASSERT_EQ(now.beeps.size(), before.beeps.size());
    for (std::size_t i = 0; i < now.beeps.size(); ++i)
      EXPECT_NEAR(double(now.beeps[i].realMicros), double(before.beeps[i].realMicros),
                  WallClockRecorder::frameMicros)
          << "beep " << i;
    EXPECT_LE(now.waits, before.waits);  // the recordings were made with waits of 10 ms
    std::printf("%s: %zu frames, %zu beeps, %d waits (%d in the recording)\n", golden.c_str(),
                now.frames.size(), now.beeps.size(), now.waits, before.waits);
  }
};

// The credits for seven seconds (the pointer moved over them once), a key while the cat rests, the
// menu still for two
// seconds, a click on the game, a game with a few keys and its falls, Esc, the game-over box.
TEST_F(PresentedFramesTest, CreditsMenuAndAGame) {
  WallClockRecorder recorder(22'000 * ms);
  recorder.At(4'050 * ms, [] { PointerMoved(100, 100); });
  recorder.At(7'300 * ms, [] { KeyTyped(key::space); });
  recorder.At(9'400 * ms, [] { PointerMoved(300, 130); });
  recorder.At(9'485 * ms, [] { PointerButton(MouseButton::left, true); });
  recorder.At(9'515 * ms, [] { PointerButton(MouseButton::left, false); });
  recorder.At(11'200 * ms, [] { KeyTyped(key::left); });
  recorder.At(12'400 * ms, [] { KeyTyped(key::right); });
  recorder.At(13'250 * ms, [] { KeyTyped(key::returnKey); });
  recorder.At(15'100 * ms, [] { KeyTyped(key::left); });
  recorder.At(15'700 * ms, [] { KeyTyped(key::left); });
  recorder.At(19'000 * ms, [] { KeyTyped(key::escape); });
  Check(recorder, "credits_menu_game.txt", [] { MainLine(); });
}

// The cat's turn at catDelay 1000 and at 300, keys typed while it turns; then a polling loop.
TEST_F(PresentedFramesTest, TheCatsTurnAtTwoDelays) {
  WallClockRecorder recorder(2'500 * ms);
  recorder.At(250 * ms, [] { KeyTyped("a"); });
  recorder.At(410 * ms, [] { KeyTyped("b"); });
  recorder.At(790 * ms, [] { KeyTyped("c"); });
  Check(recorder, "cat_turn.txt", [] {
    ResetScreen(1);
    SetPalette();
    LoadCatPictures();
    gameState.GameSettings.catDelay = 1000;
    CatTurnAt(180, 180);
    gameState.GameSettings.catDelay = 300;
    CatTurnAt(180, 180);
    for (;;) ReadKey();
  });
}

// On the menu, STOP; its dialog's second button clicked (back to the credits), which a key passes.
TEST_F(PresentedFramesTest, StopAndItsDialog) {
  WallClockRecorder recorder(6'000 * ms);
  recorder.At(300 * ms, [] { KeyTyped(key::returnKey); });
  recorder.At(3'000 * ms, [] { device::input::StopKeyHit(); });
  recorder.At(3'400 * ms, [] { PointerMoved(320, 216); });
  recorder.At(3'410 * ms, [] { PointerButton(MouseButton::left, true); });
  recorder.At(3'410 * ms, [] { PointerButton(MouseButton::left, false); });
  recorder.At(4'200 * ms, [] { KeyTyped(key::returnKey); });
  Check(recorder, "stop_dialog.txt", [] { MainLine(); });
}

// A key while the cat turns its head: the program has run ahead to the next head picture, yet the
// next frame is the menu, as when it polled in step.
TEST_F(PresentedFramesTest, AKeyWhileTheCatTurnsItsHead) {
  WallClockRecorder recorder(7'000 * ms);
  recorder.At(6'530 * ms, [] { KeyTyped(key::space); });
  Check(recorder, "key_during_head_turn.txt", [] { MainLine(); });
}

}  // namespace
