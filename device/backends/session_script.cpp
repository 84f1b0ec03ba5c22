// Parsing session-script lines into commands.
#include "device/backends/session_script.h"

#include <charconv>
#include <limits>
#include <sstream>

#include "device/keyboard.h"

namespace device {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')) ++pos;
    std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t' && line[pos] != '\r') ++pos;
    if (pos > start) words.push_back(line.substr(start, pos - start));
  }
  return words;
}

std::optional<int64_t> Number(std::string_view word, int64_t low, int64_t high) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<int64_t> ClockTime(std::string_view word) {
  if (word.size() != 8 || word[2] != ':' || word[5] != ':') return std::nullopt;
  auto h = Number(word.substr(0, 2), 0, 23), m = Number(word.substr(3, 2), 0, 59),
       s = Number(word.substr(6, 2), 0, 59);
  if (!h || !m || !s) return std::nullopt;
  return *h * 3600 + *m * 60 + *s;
}

std::optional<std::string> KeyCode(std::string_view name) {
  static const struct {
    std::string_view name, code;
  } named[] = {{"return", key::returnKey},   {"esc", key::escape},  {"space", key::space},
               {"left", key::left},          {"right", key::right}, {"up", key::up},
               {"down", key::down},          {"tab", key::tab},     {"backtab", key::backTab},
               {"backspace", key::backspace}};
  for (const auto& k : named)
    if (name == k.name) return std::string(k.code);
  if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) return std::string(name);
  return std::nullopt;
}

std::optional<int64_t> Button(const std::vector<std::string_view>& words) {
  if (words.size() == 1 || (words.size() == 2 && words[1] == "left")) return 0;
  if (words.size() == 2 && words[1] == "right") return 1;
  return std::nullopt;
}

std::optional<int64_t> FileOperationNumber(std::string_view name) {
  static constexpr std::string_view names[] = {"open", "read", "write", "close"};
  for (int i = 0; i < 4; ++i)
    if (name == names[i]) return i;
  return std::nullopt;
}

// One line without its newline, read no further than one byte past the longest line, so an
// endless line (a pipe of zeros) is a bad line and not all the memory; nullopt at the end.
std::optional<std::string> ReadLine(std::istream& in) {
  std::string line;
  for (char c; line.size() <= maxScriptLineBytes && in.get(c);) {
    if (c == '\n') return line;
    line += c;
  }
  if (line.empty() && !in) return std::nullopt;
  return line;
}

using Kind = ScriptCommand::Kind;
using Commands = std::vector<ScriptCommand>;

}  // namespace

std::string ShownOnATerminal(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const bool c1 = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F || c1) {
      for (std::size_t k = 0; k < (c1 ? 2u : 1u); ++k) {
        static constexpr char digits[] = "0123456789abcdef";
        const auto escaped = static_cast<unsigned char>(text[i + k]);
        shown += {'\\', 'x', digits[escaped >> 4], digits[escaped & 15]};
      }
      i += c1 ? 1 : 0;
    } else {
      shown += text[i];
    }
  }
  return shown;
}

namespace {

// One line being parsed: its words (the verb first), and how a bad line is reported.
struct Line {
  std::string_view text;  // without its comment
  int number;
  std::vector<std::string_view> words;

  ScriptCommand Command(Kind kind) const { return ScriptCommand{kind, number, 0, 0, 0, {}}; }
  BadScriptLine Bad(const char* why) const {
    std::ostringstream message;
    message << "script line " << number << ": " << why << ": " << ShownOnATerminal(text);
    return BadScriptLine(message.str());
  }
  std::pair<int64_t, int64_t> Point() const {
    if (words.size() != 3) throw Bad("needs X and Y");
    auto x = Number(words[1], 0, 639), y = Number(words[2], 0, 399);
    if (!x || !y) throw Bad("X must be 0-639 and Y 0-399");
    return {*x, *y};
  }
};

Commands ParseClock(const Line& line) {
  std::optional<int64_t> seconds = line.words.size() == 2 ? ClockTime(line.words[1]) : std::nullopt;
  if (!seconds) throw line.Bad("needs a time HH:MM:SS");
  ScriptCommand c = line.Command(Kind::clock);
  c.a = *seconds;
  return {c};
}

Commands ParseWait(const Line& line) {
  std::optional<int64_t> ms = line.words.size() == 2
                                  ? Number(line.words[1], 0, std::numeric_limits<int64_t>::max())
                                  : std::nullopt;
  if (!ms) throw line.Bad("needs a time in milliseconds");
  if (*ms > maxWaitMillis) throw line.Bad("a wait is at most a day, 86400000 ms");
  ScriptCommand c = line.Command(Kind::wait);
  c.a = *ms;
  return {c};
}

Commands ParseKey(const Line& line) {
  const auto& words = line.words;
  std::optional<std::string> code = words.size() == 2 ? KeyCode(words[1]) : std::nullopt;
  if (words.size() == 2 && words[1] == "stop") code = std::string{};
  if (!code) throw line.Bad("unknown key");
  ScriptCommand c = line.Command(Kind::key);
  c.argument = *code;  // empty: the STOP key
  return {c};
}

Commands ParseMove(const Line& line) {
  auto [x, y] = line.Point();
  ScriptCommand c = line.Command(Kind::move);
  c.a = x, c.b = y;
  return {c};
}

// press and release.
template <Kind kind>
Commands ParseButton(const Line& line) {
  auto button = Button(line.words);
  if (!button) throw line.Bad("the button is left or right");
  ScriptCommand c = line.Command(kind);
  c.a = *button;
  return {c};
}

Commands ParseClick(const Line& line) {
  auto [x, y] = line.Point();
  ScriptCommand move = line.Command(Kind::move), press = line.Command(Kind::press),
                release = line.Command(Kind::release), wait = line.Command(Kind::wait);
  move.a = x, move.b = y, wait.a = 30;
  return {move, press, wait, release, wait};
}

// shot, text and beeps.
template <Kind kind>
Commands ParseFileCommand(const Line& line) {
  if (line.words.size() != 2) throw line.Bad("needs one file name");
  ScriptCommand c = line.Command(kind);
  c.argument = std::string(line.words[1]);
  return {c};
}

Commands ParseFail(const Line& line) {
  const auto& words = line.words;
  if (words.size() != 3 && words.size() != 4) throw line.Bad("needs OP CODE [N]");
  auto operation = FileOperationNumber(words[1]);
  auto code = Number(words[2], 1, 32767);
  auto count = words.size() == 4 ? Number(words[3], 1, 1000000) : std::optional<int64_t>(1);
  if (!operation || !code || !count)
    throw line.Bad("OP is open, read, write or close; CODE and N are positive");
  ScriptCommand c = line.Command(Kind::fail);
  c.a = *operation, c.b = *code, c.c = *count;
  return {c};
}

Commands ParseEnd(const Line& line) {
  if (line.words.size() != 1) throw line.Bad("takes nothing");
  return {line.Command(Kind::end)};
}

// Every command: its verb and the parser of its line.
constexpr struct {
  std::string_view verb;
  Commands (*parse)(const Line&);
} commandParsers[] = {
    {"clock", ParseClock},
    {"wait", ParseWait},
    {"key", ParseKey},
    {"move", ParseMove},
    {"press", ParseButton<Kind::press>},
    {"release", ParseButton<Kind::release>},
    {"click", ParseClick},
    {"shot", ParseFileCommand<Kind::shot>},
    {"text", ParseFileCommand<Kind::text>},
    {"beeps", ParseFileCommand<Kind::beeps>},
    {"fail", ParseFail},
    {"end", ParseEnd},
};

}  // namespace

std::vector<ScriptCommand> ParseScriptLine(std::string_view line, int lineNumber) {
  if (line.size() > maxScriptLineBytes)
    throw BadScriptLine("script line " + std::to_string(lineNumber) + ": longer than " +
                        std::to_string(maxScriptLineBytes) + " bytes");
  if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  const Line parsed{line, lineNumber, Words(line)};
  if (parsed.words.empty()) return {};
  for (const auto& command : commandParsers)
    if (parsed.words[0] == command.verb) return command.parse(parsed);
  throw parsed.Bad("unknown command");
}

std::optional<ScriptCommand> ScriptReader::Next() {
  while (nextPending >= pending.size()) {
    std::optional<std::string> line = ReadLine(in);
    if (!line) return std::nullopt;
    pending = ParseScriptLine(*line, ++lineNumber);
    nextPending = 0;
  }
  return pending[nextPending++];
}

void CheckScript(std::istream& in) {
  ScriptReader reader(in);
  while (reader.Next()) {
  }
}

}  // namespace device
