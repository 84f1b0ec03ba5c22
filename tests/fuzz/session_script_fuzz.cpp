// Fuzz target: the session-script parser on arbitrary scripts, line by line and as a stream.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "device/backends/session_script.h"
#include "device/keyboard.h"
#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;
using Kind = device::ScriptCommand::Kind;

namespace {

bool IsKeyCode(const std::string& code) {
  for (std::string_view named :
       {std::string_view(key::returnKey), std::string_view(key::escape),
        std::string_view(key::space), key::left, key::right, key::up, key::down,
        std::string_view(key::tab), key::backTab, std::string_view(key::backspace)})
    if (code == named) return true;
  return code.empty() || (code.size() == 1 && code[0] > ' ' && code[0] < 0x7F);  // empty: STOP
}

// Every field of a parsed command lies in the range its command allows.
void CheckCommand(const device::ScriptCommand& c, int lineNumber) {
  Require(c.line == lineNumber, "a command names the wrong line");
  switch (c.kind) {
    case Kind::clock: Require(c.a >= 0 && c.a < 24 * 3600, "a clock time outside the day"); break;
    case Kind::wait:
      Require(c.a >= 0 && c.a <= device::maxWaitMillis,
              "a wait that is negative or longer than a day");
      break;
    case Kind::key: Require(IsKeyCode(c.argument), "a key that is no key code"); break;
    case Kind::move:
      Require(c.a >= 0 && c.a < 640 && c.b >= 0 && c.b < 400, "a pointer position off the screen");
      break;
    case Kind::press:
    case Kind::release:
      Require(c.a == 0 || c.a == 1, "a button that is neither left nor right");
      break;
    case Kind::shot:
    case Kind::text:
    case Kind::beeps:
      Require(!c.argument.empty() && c.argument.find_first_of(" \t\r#") == std::string::npos,
              "a file name with a separator");
      break;
    case Kind::fail:
      Require(c.a >= 0 && c.a <= 3 && c.b >= 1 && c.b <= 32767 && c.c >= 1,
              "a fault with an operation, code or count out of range");
      break;
    case Kind::end: break;
    default: Require(false, "a command of no kind");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);

  // Line by line: each line gives valid commands or a BadScriptLine naming that line.
  std::vector<device::ScriptCommand> expected;
  bool bad = false;
  int lineNumber = 0;
  std::istringstream lines(script);
  for (std::string line; !bad && std::getline(lines, line);) {
    ++lineNumber;
    try {
      const auto commands = device::ParseScriptLine(line, lineNumber);
      Require(commands.size() <= 5, "one line gave more than a click's five commands");
      for (const auto& command : commands) CheckCommand(command, lineNumber);
      expected.insert(expected.end(), commands.begin(), commands.end());
    } catch (const device::BadScriptLine& error) {
      const std::string what = error.what();
      Require(what.find("line " + std::to_string(lineNumber) + ":") != std::string::npos,
              "a bad line's message does not name it");
      bad = true;
    }
  }

  // As a stream: the same commands in the same order, up to the same bad line.
  std::istringstream stream(script);
  device::ScriptReader reader(stream);
  std::size_t taken = 0;
  bool streamBad = false;
  try {
    while (auto command = reader.Next()) {
      Require(taken < expected.size(), "the reader gave more commands than the lines hold");
      const auto& want = expected[taken++];
      Require(command->kind == want.kind && command->line == want.line && command->a == want.a &&
                  command->b == want.b && command->c == want.c &&
                  command->argument == want.argument,
              "the reader and the line parser disagree");
    }
  } catch (const device::BadScriptLine&) {
    streamBad = true;
  }
  Require(streamBad == bad && taken == expected.size(),
          "the reader stopped elsewhere than the bad line");

  // The check before the start agrees.
  std::istringstream whole(script);
  bool checkBad = false;
  try {
    device::CheckScript(whole);
  } catch (const device::BadScriptLine&) {
    checkBad = true;
  }
  Require(checkBad == bad, "the check of the whole script disagrees with its lines");
  return 0;
}
