// The headless back end: runs the program on virtual time, fed by a session script.
#include "device/backends/headless.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "device/beeper.h"
#include "device/failure.h"
#include "device/files.h"
#include "device/input.h"
#include "device/png_file.h"
#include "device/screen.h"

namespace device {
namespace {

void WriteTextFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
  if (!out) std::fprintf(stderr, "mira: cannot write %s\n", path.c_str());
}

}  // namespace

HeadlessBackend::HeadlessBackend(std::istream& script, bool hasMouse) : reader(script), hasMouse(hasMouse) {}

void HeadlessBackend::TakeEvents() {
  if (nowMicros >= dueMicros) RunDueCommands();
}

int64_t HeadlessBackend::PassTime(int64_t micros) {
  nowMicros += micros;
  TakeEvents();
  return micros;
}

double HeadlessBackend::SecondsSinceMidnight() {
  return std::fmod(clockOffset + double(nowMicros) / 1e6, 24 * 3600.0);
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
      input::PointerButton(command.a == 0 ? input::MouseButton::left : input::MouseButton::right, command.kind == Kind::press);
      break;
    case Kind::shot: {
      std::vector<uint32_t> rgb(screen::width * screen::height);
      ComposeFrame(std::span<uint32_t, screen::width * screen::height>(rgb.data(), rgb.size()));
      if (!png::Write(command.argument, screen::width, screen::height, rgb))
        std::fprintf(stderr, "mira: cannot write %s\n", command.argument.c_str());
      break;
    }
    case Kind::text: WriteTextFile(command.argument, TextDump()); break;
    case Kind::beeps: WriteTextFile(command.argument, std::to_string(BeepCount()) + "\n"); break;
    case Kind::fail:
      InjectFileFaults(static_cast<FileOperation>(command.a), static_cast<int16_t>(command.b), int(command.c));
      break;
    case Kind::end: break;
  }
}

}  // namespace device
