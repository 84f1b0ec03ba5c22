// Benchmarks of the machine: composing one frame, and headless virtual time against real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <vector>

#include "device/backend.h"
#include "device/backends/headless.h"
#include "device/clock.h"
#include "device/cp932.h"
#include "device/failure.h"
#include "device/keyboard.h"
#include "device/screen.h"

namespace {

// A busy screen: every pixel drawn and every text cell holding a character.
void FillScreen() {
  device::ResetScreenState();
  ResetScreen(1);
  for (int16_t i = 0; i < 16; ++i) SetPaletteEntry(i, static_cast<int16_t>(i * 0x111));
  for (int y = 0; y < 400; y += 20) FillBox(0, y, 639, y + 19, static_cast<int16_t>(y / 20 % 16));
  std::string row;
  for (int i = 0; i < 40; ++i) row += Sjis("あ");
  for (int r = 1; r <= 24; ++r) {
    MoveTextCursor(static_cast<int16_t>(r), 1);
    PrintText(row, false);
  }
}

void BM_ComposeFrame(benchmark::State& state) {
  FillScreen();
  std::vector<uint32_t> rgb(screen::width * screen::height);
  std::span<uint32_t, screen::width * screen::height> frame(rgb.data(), rgb.size());
  for (auto _ : state) {
    device::ComposeFrame(frame);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

// A polling loop (clock and keyboard, as the game's loop) on the headless back end for 60
// virtual seconds; the counter is virtual seconds per real second.
void BM_HeadlessPollingLoop(benchmark::State& state) {
  for (auto _ : state) {
    std::istringstream script("wait 60000\nend\n");
    device::HeadlessBackend backend(script, true);
    device::InstallBackend(&backend);
    auto start = std::chrono::steady_clock::now();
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
