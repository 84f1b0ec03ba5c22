// The ranking's recordings: each slot's game, the whole run up to the save that ranked it, kept
// under the entry it belongs to and moved with it as the ranking changes.
#include "game/ranking_recordings.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "device/clock.h"
#include "device/files.h"
#include "device/recording.h"
#include "device/side_files.h"

namespace {

// A recording larger than this is not kept.
constexpr std::size_t largestKept = 64u << 20;
// The last line of a slot's recording names its entry and the program time its game began. The
// replay of a recording skips comment lines.
constexpr std::string_view keyStart = "# ranked ";

int64_t gameStartMicros = 0;

std::string Hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (char c : bytes) text += {digits[uint8_t(c) >> 4], digits[uint8_t(c) & 15]};
  return text;
}

// What identifies an entry: its score and its name's bytes.
std::string EntryKey(const RankingEntry& entry) {
  return std::to_string(entry.score) + " " + (entry.name.empty() ? "-" : Hex(entry.name));
}

std::string KeyLine(const RankingEntry& entry, int64_t gameStart) {
  return std::string(keyStart) + EntryKey(entry) + " " + std::to_string(gameStart) + "\n";
}

// The words of the key line of a kept recording: score, name in hex (or -), game start.
std::optional<std::array<std::string_view, 3>> KeyWords(std::string_view recording) {
  if (recording.ends_with('\n')) recording.remove_suffix(1);
  const std::size_t lineStart = recording.rfind('\n');
  std::string_view line = recording.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1);
  if (!line.starts_with(keyStart)) return std::nullopt;
  line.remove_prefix(keyStart.size());
  std::array<std::string_view, 3> words;
  for (std::string_view& word : words) {
    const std::size_t end = line.find(' ');
    word = line.substr(0, end);
    line = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    if (word.empty()) return std::nullopt;
  }
  return words;
}

// The key of the entry a kept recording belongs to, as its key line writes it.
std::optional<std::string> KeyOf(std::string_view recording) {
  const auto words = KeyWords(recording);
  if (!words) return std::nullopt;
  return std::string((*words)[0]) + " " + std::string((*words)[1]);
}

std::filesystem::path SlotFile(int slot) {
  return device::DataDirectory() / RankingRecordingName(slot);
}

}  // namespace

std::string RankingRecordingName(int slot) { return "ranking-" + std::to_string(slot) + ".script"; }

int64_t GameStartInRecording(std::string_view recording) {
  const auto words = KeyWords(recording);
  int64_t micros = 0;
  if (words) std::from_chars((*words)[2].data(), (*words)[2].data() + (*words)[2].size(), micros);
  return micros;
}

void NoteGameBegins() { gameStartMicros = device::SpentMicros(); }

void KeepRankingRecordings(const RankingSlots& table, const RankingEntry* entered) {
  std::array<std::optional<std::string>, rankedSlots + 1> kept, wanted;
  std::vector<bool> claimed(rankedSlots + 1, false);
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    std::string text;
    if (device::ReadSideFile(SlotFile(slot), largestKept, text) == 0) kept[slot] = text;
  }
  // A tie goes below the older entry, so this run's entry is the last one of its name and score.
  int enteredSlot = 0;
  if (entered != nullptr && device::recording::on)
    for (int slot = 1; slot <= rankedSlots; ++slot)
      if (table[slot].name == entered->name && table[slot].score == entered->score)
        enteredSlot = slot;
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    if (slot == enteredSlot) {
      // Ended after the save, so that its replay goes through it.
      wanted[slot] = device::recording::TextEndedHere() + KeyLine(*entered, gameStartMicros);
      continue;
    }
    for (int from = 1; from <= rankedSlots; ++from) {
      if (claimed[from] || !kept[from] || KeyOf(*kept[from]) != EntryKey(table[slot])) continue;
      claimed[from] = true;
      wanted[slot] = kept[from];
      break;
    }
  }
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    if (wanted[slot] == kept[slot]) continue;
    if (wanted[slot])
      device::SaveSideFile(SlotFile(slot), *wanted[slot], largestKept);
    else
      device::RemoveSideFile(SlotFile(slot));
  }
}
