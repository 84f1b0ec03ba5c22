// The program-wide game settings and the ranking table, as "mira.dat" stores them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The four settings, in the order of "mira.dat"; the defaults are the start-up values.
struct Settings {
  int16_t catDelay = 1000;   // idle steps between two pictures of the cat's turn
  int16_t highestDigit = 5;  // blocks carry the digits 1 to highestDigit
  int16_t stopRule = 0;      // 1 hold at any time, 2 three times a game, 3 never (0 acts as 1)
  int16_t spareSetting = 0;
};

struct RankingEntry {
  std::string name;  // CP932 bytes
  int16_t score = 0;
  // The name in UTF-8 when it has letters CP932 lacks, and name is its stand-in; else empty
  // (game/exact_names.h).
  std::string exactName = {};
};

inline constexpr int rankedSlots = 5;  // slots 1 to 5, best first
inline constexpr int workingSlot = 6;  // the ranking update's slot, neither saved nor loaded

// The settings the rules screen sets (the spare one is never changed), as indices of
// TableChanges::settingsSet.
enum class SettingField { catDelay, highestDigit, stopRule, count };

// What this run changed since it last read or wrote "mira.dat" (fileText, as it was then), so
// that a save puts only that into the file as another run may have left it meanwhile.
struct TableChanges {
  std::array<bool, static_cast<std::size_t>(SettingField::count)> settingsSet{};
  std::vector<RankingEntry> entriesAdded;  // oldest first, each as it went into the ranking
  bool fileKnown = false;                  // false until the first load
  std::string fileText;
};

// The game's program-wide state in one struct, the start-up values as default member
// initialisers; the screen kit keeps its own in screen_kit/kit_state.h (KitState), and
// ResetProgram (shell/) resets both.
struct GameState {
  Settings GameSettings;
  // Index 0 is unused, so that indices are slot numbers.
  std::array<RankingEntry, workingSlot + 1> RankingTable;
  TableChanges changes;
};

inline GameState gameState;
