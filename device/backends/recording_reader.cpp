// Reading a recording back, line by line, for its replay.
#include "device/backends/recording_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <span>

namespace device::recording {
namespace {

// Each group of four digits gathers 24 bits and gives three bytes, less one for each '='. Text
// whose length is no multiple of four is refused, while empty text is valid and gives an empty
// string, so callers must tell that from nullopt.
std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    uint32_t group = 0;
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      const std::size_t digit = base64Digits.find(c);
      // Padding is taken only in the last group, as its fourth character or as its third when the
      // fourth is '=' too. So "ab=c" is refused, as is "ab==" with another group after it.
      if (c == '=' && k >= 2 && i + 4 == text.size() && (k == 3 || text[i + 3] == '=')) {
        ++padding;
      } else if (digit == std::string_view::npos || padding > 0) {
        return std::nullopt;
      }
      // A '=' still shifts in six zero bits, so the bytes sit at the same places in the group
      // whatever the padding.
      group = group << 6 | (digit == std::string_view::npos ? 0 : uint32_t(digit));
    }
    bytes += char(group >> 16);
    if (padding < 2) bytes += char(group >> 8 & 0xFF);
    if (padding < 1) bytes += char(group & 0xFF);
  }
  return bytes;
}

// Two hex digits make one byte, so "c3a9" gives the two bytes C3 and A9. Empty text is refused
// here, unlike in FromBase64: a key event must carry a key.
std::optional<std::string> FromHex(std::string_view text) {
  if (text.empty() || text.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    // from_chars stops quietly at the first character that is no digit, so "4g" would read as 4.
    // Only the check of where it stopped refuses it.
    if (error != std::errc{} || end != text.data() + i + 2) return std::nullopt;
    bytes += char(value);
  }
  return bytes;
}

// The words are views into `line`, whose characters must outlive them. Runs of spaces give no
// empty words, and only the space separates: a tab stays part of its word.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::size_t pos = 0; pos < line.size();) {
    const std::size_t end = std::min(line.find(' ', pos), line.size());
    if (end > pos) words.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

// The whole word must be the number: trailing characters, a leading '+' or a value too large for T
// all give nullopt rather than a partial result.
template <class T>
std::optional<T> Number(std::string_view word, int base = 10) {
  T value{};
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (word.empty() || error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// The program never sets a locale, so the C library's numbers have a point.
std::optional<double> SecondsOf(std::string_view word) {
  // strtod needs a terminated string, which a view does not promise, hence the copy.
  const std::string text(word);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The range is tested in the positive and then negated so that "nan", which strtod accepts,
  // fails it as well. 86400 itself is out: the last second of the day starts at 86399.
  if (text.empty() || end != text.c_str() + text.size() || !(value >= 0 && value < 86400))
    return std::nullopt;
  return value;
}

// The reader of one recording, line by line.
class Reader {
 public:
  explicit Reader(std::string_view text) : text(text) {}

  // The order of the calls is the order of the lines in the format: the first line, then version,
  // language, mouse and datafile, then the events. Any fault throws, so a Recording is returned
  // whole or not at all.
  Recording Read() {
    Recording recording;
    // Kept in a named string because the words of `first` point into it.
    const std::string firstLine = NextLine("the recording is empty");
    const std::vector<std::string_view> first = Words(firstLine);
    // A missing, malformed or negative number, or a third word, ends up below zero and is reported
    // as no recording. A well-formed number of another format gets its own message below.
    const int version = first.size() == 2 ? Number<int>(first[1]).value_or(-1) : -1;
    if (first.empty() || first[0] != formatName || version < 0)
      throw Bad("this is no recording: its first line is not '" + std::string(formatName) + " N'");
    if (version != formatVersion)
      throw Bad("a recording of format " + std::to_string(version) + "; this program replays " +
                std::to_string(formatVersion) + " only");
    recording.opening.version = Field("version");
    recording.opening.language = Field("language");
    const std::string mouse = Field("mouse");
    if (mouse != "yes" && mouse != "no") throw Bad("mouse is yes or no");
    recording.opening.hasMouse = mouse == "yes";
    const std::string data = Field("datafile");
    // Compared before decoding, as the four letters of "none" would pass for base64 too.
    if (data != "none") {
      recording.opening.dataFile = FromBase64(data);
      if (!recording.opening.dataFile) throw Bad("the data file is no base64");
    }
    Event previous;
    while (std::optional<std::string> line = ReadLine()) {
      // Skipped lines leave `previous` alone, so the next event's steps still count from the last
      // real event. They do count as lines in messages.
      if (line->empty() || (*line)[0] == '#') continue;
      previous = ParseEvent(*line, previous);
      recording.events.push_back(previous);
    }
    recording.lines = number;
    return recording;
  }

 private:
  // The next line without its newline (and a '\r' before it); a last line may lack the newline.
  std::optional<std::string> ReadLine() {
    // A newline at the very end of the text starts no further line, because `pos` then equals the
    // size.
    if (pos >= text.size()) return std::nullopt;
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return std::string(line);
  }

  std::string NextLine(const char* missing) {
    std::optional<std::string> line = ReadLine();
    if (!line) throw Bad(missing);
    return *line;
  }

  // An opening line: its name, a space and its value.
  std::string Field(std::string_view name) {
    const std::string line = NextLine("the recording ends in its opening lines");
    // The length is tested first, so that the character after the name exists when it is looked
    // at. The value may be empty or hold spaces.
    if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0 ||
        line[name.size()] != ' ')
      throw Bad("the opening line '" + std::string(name) + " ...' is missing");
    std::string value = line.substr(name.size() + 1);
    for (const char c : value)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        throw Bad("the opening line '" + std::string(name) + " ...' holds a control character");
    return value;
  }

  // A line is a verb, the steps since the previous event in operations and in microseconds, and
  // the verb's own arguments. After an event at operation 10 and 5000 µs, steps of 3 and 200 give
  // operation 13 at 5200 µs. Events therefore never go backwards.
  Event ParseEvent(std::string_view line, const Event& previous) {
    const std::vector<std::string_view> words = Words(line);
    for (const auto& verb : eventVerbs) {
      if (words.empty() || words[0] != verb.verb) continue;
      if (words.size() != 3 + verb.arguments)
        throw Bad(std::string(verb.verb) + " takes " + std::to_string(verb.arguments + 2) +
                  " numbers or codes");
      const auto steps = Number<int64_t>(words[1]), micros = Number<int64_t>(words[2]);
      if (!steps || !micros || *steps < 0 || *micros < 0)
        throw Bad("the operation's and the time's steps are counts");
      constexpr int64_t most = std::numeric_limits<int64_t>::max();
      // Checked by subtraction, since the sum itself could overflow, which is undefined for signed
      // numbers.
      if (*steps > most - previous.operation || *micros > most - previous.micros)
        throw Bad("the operation or the time goes past what a count holds");
      Event event;
      event.kind = verb.kind;
      event.operation = previous.operation + *steps;
      event.micros = previous.micros + *micros;
      event.line = number;
      if (!Arguments(event, std::span(words).subspan(3))) throw Bad("a bad argument");
      return event;
    }
    throw Bad("unknown line");
  }

  // Indexes `arguments` without looking at its size: ParseEvent has already matched the number of
  // words to the verb.
  static bool Arguments(Event& event, std::span<const std::string_view> arguments) {
    switch (event.kind) {
      case Event::Kind::key: {
        std::optional<std::string> key = FromHex(arguments[0]);
        if (key) event.key = *key;
        return key.has_value();
      }
      case Event::Kind::mouse: {
        auto x = Number<int>(arguments[0]), y = Number<int>(arguments[1]),
             buttons = Number<int>(arguments[2]);
        // The buttons are a mask of two bits, 1 for left and 2 for right as the replay applies
        // them, so 3 means both are down.
        if (!x || !y || !buttons || *x < 0 || *x > 639 || *y < 0 || *y > 399 || *buttons < 0 ||
            *buttons > 3)
          return false;
        event.x = *x, event.y = *y, event.buttons = *buttons;
        return true;
      }
      case Event::Kind::clock: {
        std::optional<double> seconds = SecondsOf(arguments[0]);
        if (seconds) event.seconds = *seconds;
        return seconds.has_value();
      }
      case Event::Kind::screen: {
        std::optional<uint32_t> check =
            arguments[0].size() == 8 ? Number<uint32_t>(arguments[0], 16) : std::nullopt;
        if (check) event.check = *check;
        return check.has_value();
      }
      case Event::Kind::stop:
      case Event::Kind::quit:
      case Event::Kind::end: return true;
    }
    return false;
  }

  // Returns the exception for the caller to throw, which lets the compiler see that the path ends
  // there. The line named is the last one read.
  BadRecordingLine Bad(const std::string& why) const {
    return BadRecordingLine("recording line " + std::to_string(number) + ": " + why);
  }

  std::string_view text;
  std::size_t pos = 0;  // where the next line starts
  int number = 0;
};

}  // namespace

// The version is left unread, so that a recording of another format is still recognised and
// ReadRecording can say what is wrong with it.
bool IsRecordingStart(std::string_view line) {
  return line.size() > formatName.size() && line.substr(0, formatName.size()) == formatName &&
         line[formatName.size()] == ' ';
}

Recording ReadRecording(std::string_view text) { return Reader(text).Read(); }

}  // namespace device::recording
