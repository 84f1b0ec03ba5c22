// Parsing session-script lines into commands.
#include "device/backends/session_script.h"

#include <charconv>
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
  if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<int64_t> ClockTime(std::string_view word) {
  if (word.size() != 8 || word[2] != ':' || word[5] != ':') return std::nullopt;
  auto h = Number(word.substr(0, 2), 0, 23), m = Number(word.substr(3, 2), 0, 59), s = Number(word.substr(6, 2), 0, 59);
  if (!h || !m || !s) return std::nullopt;
  return *h * 3600 + *m * 60 + *s;
}

std::optional<std::string> KeyCode(std::string_view name) {
  static const struct {
    std::string_view name, code;
  } named[] = {{"return", key::returnKey}, {"esc", key::escape}, {"space", key::space}, {"left", key::left},
               {"right", key::right},      {"up", key::up},      {"down", key::down}};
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

}  // namespace

std::vector<ScriptCommand> ParseScriptLine(std::string_view line, int lineNumber) {
  if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  auto words = Words(line);
  if (words.empty()) return {};
  auto bad = [&](const char* why) {
    std::ostringstream message;
    message << "script line " << lineNumber << ": " << why << ": " << line;
    return BadScriptLine(message.str());
  };
  using Kind = ScriptCommand::Kind;
  std::string_view verb = words[0];
  auto command = [&](Kind kind) { return ScriptCommand{kind, lineNumber, 0, 0, 0, {}}; };
  auto fileCommand = [&](Kind kind) {
    if (words.size() != 2) throw bad("needs one file name");
    ScriptCommand c = command(kind);
    c.argument = std::string(words[1]);
    return std::vector<ScriptCommand>{c};
  };
  auto point = [&]() -> std::pair<int64_t, int64_t> {
    if (words.size() != 3) throw bad("needs X and Y");
    auto x = Number(words[1], 0, 639), y = Number(words[2], 0, 399);
    if (!x || !y) throw bad("X must be 0-639 and Y 0-399");
    return {*x, *y};
  };

  if (verb == "clock") {
    std::optional<int64_t> seconds = words.size() == 2 ? ClockTime(words[1]) : std::nullopt;
    if (!seconds) throw bad("needs a time HH:MM:SS");
    ScriptCommand c = command(Kind::clock);
    c.a = *seconds;
    return {c};
  }
  if (verb == "wait") {
    std::optional<int64_t> ms = words.size() == 2 ? Number(words[1], 0, int64_t{1} << 40) : std::nullopt;
    if (!ms) throw bad("needs a time in milliseconds");
    ScriptCommand c = command(Kind::wait);
    c.a = *ms;
    return {c};
  }
  if (verb == "key") {
    std::optional<std::string> code = words.size() == 2 ? KeyCode(words[1]) : std::nullopt;
    if (words.size() == 2 && words[1] == "stop") code = std::string{};
    if (!code) throw bad("unknown key");
    ScriptCommand c = command(Kind::key);
    c.argument = *code;  // empty: the STOP key
    return {c};
  }
  if (verb == "move") {
    auto [x, y] = point();
    ScriptCommand c = command(Kind::move);
    c.a = x, c.b = y;
    return {c};
  }
  if (verb == "press" || verb == "release") {
    auto button = Button(words);
    if (!button) throw bad("the button is left or right");
    ScriptCommand c = command(verb == "press" ? Kind::press : Kind::release);
    c.a = *button;
    return {c};
  }
  if (verb == "click") {
    auto [x, y] = point();
    ScriptCommand move = command(Kind::move), press = command(Kind::press), release = command(Kind::release),
                  wait = command(Kind::wait);
    move.a = x, move.b = y, wait.a = 30;
    return {move, press, wait, release, wait};
  }
  if (verb == "shot") return fileCommand(Kind::shot);
  if (verb == "text") return fileCommand(Kind::text);
  if (verb == "beeps") return fileCommand(Kind::beeps);
  if (verb == "fail") {
    if (words.size() != 3 && words.size() != 4) throw bad("needs OP CODE [N]");
    auto operation = FileOperationNumber(words[1]);
    auto code = Number(words[2], 1, 32767);
    auto count = words.size() == 4 ? Number(words[3], 1, 1000000) : std::optional<int64_t>(1);
    if (!operation || !code || !count) throw bad("OP is open, read, write or close; CODE and N are positive");
    ScriptCommand c = command(Kind::fail);
    c.a = *operation, c.b = *code, c.c = *count;
    return {c};
  }
  if (verb == "end") {
    if (words.size() != 1) throw bad("takes nothing");
    return {command(Kind::end)};
  }
  throw bad("unknown command");
}

std::optional<ScriptCommand> ScriptReader::Next() {
  while (nextPending >= pending.size()) {
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    pending = ParseScriptLine(line, ++lineNumber);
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
