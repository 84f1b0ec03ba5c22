// Entry point of the desktop program: the game in a window, a recording watched in one, or
// headless with --script.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "device/backends/desktop.h"
#include "device/backends/desktop_watch.h"
#include "device/data_files.h"
#include "device/file_access.h"
#include "device/files.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "entry/script_backend.h"
#include "screen_kit/palette.h"
#include "shell/notice_texts.h"
#include "shell/run_program.h"
#include "shell/shell.h"

namespace {

// The window icon: the cat looking back, from the picture file of the data folder.
void WindowIcon(device::DesktopOptions& desktop) {
  std::string read;
  // The image wanted is the third slot, so three slots are read from the start. On a failed read
  // the icon stays empty with size 0, and the window is made without one.
  if (device::ReadStartOfRegularFile(device::RecordsFilePath(catPictureFileName), catSlotBytes * 3,
                                     read) != 0)
    return;
  // The buffer has its full size whatever was read, which keeps the subspan at catSlotBytes * 2
  // within bounds.
  std::vector<uint8_t> bytes(catSlotBytes * 3);  // a short file's missing bytes are zeros
  std::copy(read.begin(), read.end(), bytes.begin());
  int width = 0, height = 0;
  std::vector<uint8_t> indices;
  // iconSize holds a single side length, so only a square picture can serve.
  if (!DecodeImageBlock(std::span<const uint8_t>(bytes).subspan(catSlotBytes * 2), width, height,
                        indices) ||
      width != height)
    return;
  desktop.iconSize = width;
  // Each palette index becomes one 32-bit pixel with its top byte set to FF.
  for (uint8_t index : indices)
    desktop.icon.push_back(0xFF000000u | device::RgbOfPaletteCode(programPalette[index]));
}

device::DesktopOptions WindowOptions(const Options& options) {
  device::DesktopOptions desktop{.fullscreen = options.fullscreen,
                                 .mute = options.mute,
                                 .hasMouse = !options.noMouse,
                                 .title = TitleAndVersion(),
                                 .soundOffMark = SoundOffMark(),
                                 .icon = {},
                                 .iconSize = 0,
                                 .integerScaling = options.integerScaling};
  WindowIcon(desktop);
  return desktop;
}

// A recording's replay shown in a window of its own.
std::unique_ptr<device::Backend> MakeWatchWindow(const Options& options) {
  // A local stream is enough: MakeReplayBackend reads it to the end into the recording before it
  // returns.
  std::ifstream in(*options.replay, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mira: cannot read the recording %s\n", options.replay->c_str());
    return nullptr;
  }
  std::unique_ptr<device::ReplayBackend> replay = MakeReplayBackend(in, options);
  if (!replay) return nullptr;
  // This comes after MakeReplayBackend, which sets the recording's language, so the title and
  // sound mark are fetched with that language in force.
  device::WatchOptions watch{.window = WindowOptions(options),
                             .shownFromMicros = options.replayShownFromMicros};
  // The recording decides about the mouse, overriding --no-mouse; it has to be asked before replay
  // is moved away below.
  watch.window.hasMouse = replay->HasMouse();
  return device::MakeWatchBackend(std::move(replay), watch);
}

std::unique_ptr<device::Backend> MakeBackend(const Options& options) {
  // The script wins when both options are given. A script file that turns out to be a recording is
  // replayed there without a window.
  if (options.script) return MakeScriptBackend(options);
  if (options.replay) return MakeWatchWindow(options);
  return device::MakeDesktopBackend(WindowOptions(options));
}

}  // namespace

int main(int argc, char** argv) { return RunProgram(argc, argv, CommandLineTarget(MakeBackend)); }
