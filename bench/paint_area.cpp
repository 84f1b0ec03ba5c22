// Benchmarks of PaintArea: the flood fill that colours the game's frames, wells and boxes.
#include <benchmark/benchmark.h>

#include "device/screen.h"

namespace {

// A box outlined in colour 3 from (x1, y1) to (x2, y2), with `stripes` of colour 7 inside (a
// fill passes over other colours), filled from inside again and again in two colours in turn.
void PaintBox(benchmark::State& state, int x1, int y1, int x2, int y2, bool stripes) {
  device::ResetScreenState();
  ResetScreen(1);
  DrawBox(x1, y1, x2, y2, 3);
  if (stripes)
    for (int x = x1 + 4; x < x2 - 4; x += 9) DrawLine(x, y1 + 2, x, y2 - 2, 7);
  int16_t colour = 4;
  for ([[maybe_unused]] auto _ : state) {
    PaintArea(x1 + 1, y1 + 1, colour, 3);
    colour = colour == 4 ? 5 : 4;
    benchmark::DoNotOptimize(device::Screen().pixels.data());
  }
}

// The whole screen inside its edge, as a well or a backdrop is painted.
void BM_PaintWholeScreen(benchmark::State& state) { PaintBox(state, 0, 0, 639, 399, false); }
BENCHMARK(BM_PaintWholeScreen);

// The same with lines inside that the fill passes around and over.
void BM_PaintWholeScreenAroundLines(benchmark::State& state) {
  PaintBox(state, 0, 0, 639, 399, true);
}
BENCHMARK(BM_PaintWholeScreenAroundLines);

// A menu button's frame.
void BM_PaintButtonFrame(benchmark::State& state) { PaintBox(state, 200, 120, 440, 152, false); }
BENCHMARK(BM_PaintButtonFrame);

// A choice box as the menu draws it: filled, outlined, then painted inside.
void BM_PaintChoiceBox(benchmark::State& state) {
  device::ResetScreenState();
  ResetScreen(1);
  for ([[maybe_unused]] auto _ : state) {
    FillBox(208, 88, 432, 256, 7);
    DrawBox(208, 88, 432, 256, 3);
    PaintArea(209, 89, 4, 3);
    benchmark::DoNotOptimize(device::Screen().pixels.data());
  }
}
BENCHMARK(BM_PaintChoiceBox);

}  // namespace

BENCHMARK_MAIN();
