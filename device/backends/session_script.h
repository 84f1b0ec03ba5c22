// Session scripts: the text commands that drive the headless back end.
#pragma once

// Only a back end, main() and the tests and tools that drive a back end may see this header.
#if !defined(MIRA_BACKEND_SIDE)
#error \
    "a back-end header: only the back ends and main() include it; the program and the device layer never do"
#endif

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace device {

// The longest wait one line may ask for: a day of virtual time.
constexpr int64_t maxWaitMillis = 24 * 3600 * 1000;

// The longest line a script may hold, its comment included.
constexpr std::size_t maxScriptLineBytes = 1000;

struct ScriptCommand {
  enum class Kind { clock, wait, key, move, press, release, shot, text, beeps, fail, end };
  Kind kind;
  int line = 0;
  int64_t a = 0, b = 0, c = 0;  // clock: seconds since midnight; wait: ms; move: x, y;
                                // press/release: 0 left, 1 right; fail: operation, code, count
  std::string argument;         // key: the key's code; shot, text, beeps: the file
};

// A line that is no command; what() names the line.
// A script's text as a terminal may be shown it: control bytes (but the tab) and the UTF-8 form
// of the C1 controls as \xNN, so a bad line cannot clear the screen or retitle the window.
std::string ShownOnATerminal(std::string_view text);

class BadScriptLine : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The commands of one line (a click is five); none for a blank line or a comment.
std::vector<ScriptCommand> ParseScriptLine(std::string_view line, int lineNumber);

// Reads a script line by line, as the program runs, so a pipe can feed it.
class ScriptReader {
 public:
  explicit ScriptReader(std::istream& in) : in(in) {}
  // The next command; nullopt at the end of the script. Throws BadScriptLine.
  std::optional<ScriptCommand> Next();

 private:
  std::istream& in;
  std::vector<ScriptCommand> pending;
  std::size_t nextPending = 0;
  int lineNumber = 0;
};

// Checks a whole script before the program starts. Throws BadScriptLine.
void CheckScript(std::istream& in);

}  // namespace device
