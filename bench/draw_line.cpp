// Benchmarks of DrawLine: lines on the screen, and far-off lines that are clipped before drawing.
#include <benchmark/benchmark.h>

#include "device/screen.h"

namespace {

void DrawLines(benchmark::State& state, int x1, int y1, int x2, int y2) {
  device::ResetScreenState();
  ResetScreen(1);
  for ([[maybe_unused]] auto _ : state) {
    DrawLine(x1, y1, x2, y2, 4);
    benchmark::DoNotOptimize(device::Screen().pixels.data());
  }
}

// The screen's diagonal: 640 steps, nothing to clip.
void BM_DiagonalOnScreen(benchmark::State& state) { DrawLines(state, 0, 0, 639, 399); }
BENCHMARK(BM_DiagonalOnScreen);

// Ends at the 16-bit limits crossing the whole screen: 65536 steps walked, about 640 on screen.
void BM_FarOffLineAcrossTheScreen(benchmark::State& state) {
  DrawLines(state, -32768, -20480, 32767, 20479);
}
BENCHMARK(BM_FarOffLineAcrossTheScreen);

// Ends billions of pixels away.
void BM_HugeLineAcrossTheScreen(benchmark::State& state) {
  DrawLines(state, -2000000000, -1250000000, 2000000000, 1250000399);
}
BENCHMARK(BM_HugeLineAcrossTheScreen);

// A far-off line that passes the screen by.
void BM_FarOffLineMissingTheScreen(benchmark::State& state) {
  DrawLines(state, -32768, 32767, 32767, 1000);
}
BENCHMARK(BM_FarOffLineMissingTheScreen);

}  // namespace

BENCHMARK_MAIN();
