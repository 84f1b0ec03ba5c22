// The headless back end: runs the program on virtual time, fed by a session script.
#include "device/backends/headless.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "device/beeper.h"
#include "device/failure.h"
#include "device/files.h"
#include "device/input.h"
#include "device/screen.h"
#include "host/output_file.h"
#include "host/png_file.h"

namespace device {
namespace {

// An output a script asked for and that could not be written whole ends the run: a test or a
// screenshot run must not go on, and end well, without it.
[[noreturn]] void OutputFailed(const ScriptCommand& command, const std::string& why) {
  std::fprintf(stderr, "mira: script line %d: cannot write %s: %s\n", command.line,
               ShownOnATerminal(command.argument).c_str(), why.c_str());
  throw ProgramExit{outputFailedStatus};
}

void WriteOutput(const ScriptCommand& command, std::string_view bytes) {
  if (std::string why = host::WriteOutputFile(command.argument, bytes); !why.empty())
    OutputFailed(command, why);
}

}  // namespace

HeadlessBackend::HeadlessBackend(std::istream& script, bool hasMouse)
    : reader(script), hasMouse(hasMouse) {}

void HeadlessBackend::TakeEvents() {
  if (nowMicros >= dueMicros) RunDueCommands();
}

int64_t HeadlessBackend::PassTime(int64_t micros) {
  nowMicros += micros;
  TakeEvents();
  return micros;
}

double HeadlessBackend::SecondsSinceMidnight() {
  const double seconds = clockOffset + double(nowMicros) / 1e6;
  return seconds >= 0 && seconds < 24 * 3600.0
             ? seconds
             : std::fmod(seconds, 24 * 3600.0);  // fmod only past midnight
}

void HeadlessBackend::RunDueCommands() {
  while (nowMicros >= dueMicros) {
    std::optional<ScriptCommand> command;
    try {
      command = reader.Next();
    } catch (const BadScriptLine& bad) {
      std::fprintf(stderr, "mira: %s\n", bad.what());
      throw ProgramExit{2};
    }
    if (!command || command->kind == ScriptCommand::Kind::end) throw ProgramExit{0};
    Execute(*command);
  }
}

void HeadlessBackend::Execute(const ScriptCommand& command) {
  using Kind = ScriptCommand::Kind;
  switch (command.kind) {
    case Kind::clock: clockOffset = double(command.a) - double(nowMicros) / 1e6; break;
    // Waits add up from when the previous one ended, so timing never drifts with poll sizes.
    case Kind::wait: dueMicros += command.a * 1000; break;
    case Kind::key:
      if (command.argument.empty()) {
        input::StopKeyHit();
      } else {
        input::KeyTyped(command.argument);
      }
      break;
    case Kind::move: input::PointerMoved(int(command.a), int(command.b)); break;
    case Kind::press:
    case Kind::release:
      input::PointerButton(command.a == 0 ? input::MouseButton::left : input::MouseButton::right,
                           command.kind == Kind::press);
      break;
    case Kind::shot: {
      std::vector<uint32_t> rgb(screen::width * screen::height);
      ComposeFrame(std::span<uint32_t, screen::width * screen::height>(rgb.data(), rgb.size()));
      const auto encoded = png::Encode(screen::width, screen::height, rgb);
      if (!encoded) OutputFailed(command, "the PNG could not be made");
      WriteOutput(command, std::string_view(reinterpret_cast<const char*>(encoded->data()),
                                            encoded->size()));
      break;
    }
    case Kind::text: WriteOutput(command, TextDump()); break;
    case Kind::beeps: WriteOutput(command, std::to_string(BeepCount()) + "\n"); break;
    case Kind::fail:
      InjectFileFaults(static_cast<FileOperation>(command.a), static_cast<int16_t>(command.b),
                       int(command.c));
      break;
    case Kind::end: break;
  }
}

}  // namespace device
