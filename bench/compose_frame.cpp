// Benchmarks of the machine: composing a frame against a plain memcpy of the same 1 MB in the
// same run, and headless virtual time against real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <vector>

#include "device/backend.h"
#include "device/backends/headless.h"
#include "device/clock.h"
#include "device/cp932.h"
#include "device/failure.h"
#include "device/files.h"
#include "device/keyboard.h"
#include "device/machine.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "shell/program_reset.h"
#include "shell/shell.h"

namespace {

constexpr std::size_t framePixels = screen::width * screen::height;
using Frame = std::span<uint32_t, framePixels>;

// The real program from its start-up state on the headless back end with the delivered data, run
// until the script ends: the screen is left as the program drew it.
void RunProgram(const char* script) {
  device::ResetMachine();
  ResetProgram();
  device::SetDataDirectory(MIRA_DELIVERED_DATA, false);
  std::istringstream lines(script);
  device::HeadlessBackend backend(lines, true);
  device::InstallBackend(&backend);
  try {
    MainLine();
  } catch (const ProgramExit&) {
  }
  device::InstallBackend(nullptr);
}

// Past the credits to the menu.
constexpr char toMenu[] = "wait 300\nkey space\nwait 500\nend\n";
// The menu's first button, then 5 s of a game: blocks on the board, one falling.
constexpr char toGame[] = "wait 300\nkey space\nwait 500\nclick 300 130\nwait 5000\nend\n";

// Every pixel drawn and every text cell holding a two-byte character: the most a frame can hold.
void FullTextPlane() {
  device::ResetMachine();
  ResetScreen(1);
  for (int16_t i = 0; i < 16; ++i) SetPaletteEntry(i, static_cast<int16_t>(i * 0x111));
  for (int y = 0; y < 400; y += 20) FillBox(0, y, 639, y + 19, static_cast<int16_t>(y / 20 % 16));
  std::string row;
  for (int i = 0; i < 40; ++i) row += Sjis("あ");
  for (int r = 1; r <= 25; ++r) {
    MoveTextCursor(static_cast<int16_t>(r), 1);
    PrintText(row, false);
  }
}

struct Buffers {
  std::vector<uint32_t> source = std::vector<uint32_t>(framePixels, 0x123456);
  std::vector<uint32_t> copy = std::vector<uint32_t>(framePixels);
  std::vector<uint32_t> rgb = std::vector<uint32_t>(framePixels);
  Frame frame{rgb.data(), framePixels};
};

// Runs `compose` once an iteration, each after a plain memcpy of the same 1 MB frame; the time
// reported is the compose's, and x_memcpy its ratio to the copy's over the same run.
template <class Compose>
void TimeAgainstMemcpy(benchmark::State& state, Buffers& buffers, Compose compose) {
  using Clock = std::chrono::steady_clock;
  Clock::duration copying{}, composing{};
  for ([[maybe_unused]] auto _ : state) {
    const Clock::time_point start = Clock::now();
    std::memcpy(buffers.copy.data(), buffers.source.data(), framePixels * sizeof(uint32_t));
    benchmark::DoNotOptimize(buffers.copy.data());
    benchmark::ClobberMemory();
    const Clock::time_point copied = Clock::now();
    compose();
    benchmark::DoNotOptimize(buffers.rgb.data());
    benchmark::ClobberMemory();
    const Clock::time_point composed = Clock::now();
    copying += copied - start;
    composing += composed - copied;
    state.SetIterationTime(std::chrono::duration<double>(composed - copied).count());
  }
  state.counters["memcpy_us"] =
      std::chrono::duration<double, std::micro>(copying).count() / double(state.iterations());
  state.counters["x_memcpy"] = std::chrono::duration<double>(composing).count() /
                               std::chrono::duration<double>(copying).count();
}

// The whole frame composed, for the screen that Draw leaves.
template <void (*Draw)()>
void BM_ComposeFrame(benchmark::State& state) {
  Draw();
  Buffers buffers;
  TimeAgainstMemcpy(state, buffers, [&] { device::ComposeFrame(buffers.frame); });
}
void MenuScreen() { RunProgram(toMenu); }
void GameScreen() { RunProgram(toGame); }
BENCHMARK_TEMPLATE(BM_ComposeFrame, MenuScreen)
    ->Name("BM_ComposeFrame/menu")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ComposeFrame, GameScreen)
    ->Name("BM_ComposeFrame/game")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ComposeFrame, FullTextPlane)
    ->Name("BM_ComposeFrame/full_text_plane")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One step of a game as the play screen draws it: a block leaves its cell of the well (filled
// with the well's colour) and is drawn one cell lower; then only what changed is composed (the
// time is the drawing and the composing).
void BM_ComposeChangesBlockStep(benchmark::State& state) {
  GameScreen();
  Buffers buffers;
  device::ComposeFrame(buffers.frame);
  uint64_t composed = device::ScreenVersion();
  constexpr int x = 96 + 32 * 2, wellColour = 14;
  int row = 0, pixelsComposed = 0;
  TimeAgainstMemcpy(state, buffers, [&] {
    const int y = 64 + 32 * row;
    FillBox(x, y, x + 31, y + 31, wellColour);
    row = (row + 1) % 4;
    PutImage(x, 64 + 32 * row, DigitPicture(5));
    const uint64_t taken = device::ScreenVersion();
    const device::ScreenRect changed = device::ComposeChanges(buffers.frame, composed);
    composed = taken;
    pixelsComposed = changed.width * changed.height;
  });
  state.counters["rect_pixels"] = pixelsComposed;
}
BENCHMARK(BM_ComposeChangesBlockStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A polling loop (clock and keyboard, as the game's loop) on the headless back end for 60
// virtual seconds; the counter is virtual seconds per real second.
void BM_HeadlessPollingLoop(benchmark::State& state) {
  for ([[maybe_unused]] auto _ : state) {
    std::istringstream script("wait 60000\nend\n");
    device::HeadlessBackend backend(script, true);
    device::InstallBackend(&backend);
    // The loop ends with ProgramExit, a path the analyzer does not follow.
    auto start = std::chrono::steady_clock::now();  // NOLINT(clang-analyzer-deadcode.DeadStores)
    try {
      for (;;) {
        benchmark::DoNotOptimize(TimeOfDay());
        benchmark::DoNotOptimize(ReadKey());
      }
    } catch (const ProgramExit&) {
    }
    std::chrono::duration<double> real = std::chrono::steady_clock::now() - start;
    device::InstallBackend(nullptr);
    state.counters["virtual_s_per_real_s"] = 60.0 / real.count();
  }
}
BENCHMARK(BM_HeadlessPollingLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
