// Saves mira.dat in DIR over and over, alternating two rankings, until it is killed:
//   save_forever DIR        forever (the test kills it at random moments)
//   save_forever DIR 1|2    once, ranking 1 or 2, to show what each save leaves
#include <cstdlib>
#include <string>

#include "device/files.h"
#include "game/datafile.h"
#include "game/settings.h"

namespace {

void SetRanking(int which) {
  gameState.GameSettings = {static_cast<int16_t>(which == 1 ? 1000 : 250), 5, 1, 0};
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    const int score = which == 1 ? 100 - 10 * slot : 500 - 50 * slot;
    gameState.RankingTable[slot] = {
        (which == 1 ? "first" : "second-ranking-") + std::to_string(slot),
        static_cast<int16_t>(score)};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  device::SetDataDirectory(argv[1]);
  if (argc > 2) {
    SetRanking(std::atoi(argv[2]));
    SaveDataFile();
    return 0;
  }
  for (int which = 1;; which = 3 - which) {
    SetRanking(which);
    SaveDataFile();
  }
}
