// Saves a file over and over, alternating two contents, until it is killed:
//   save_forever DIR                  mira.dat in DIR forever (the test kills it at random moments)
//   save_forever DIR 1|2              once, ranking 1 or 2, to show what each save leaves
//   save_forever --settings FILE      our settings file FILE forever
//   save_forever --settings FILE 1|2  once
//   save_forever --fill HOME DELIVERED  a first run's fill of HOME's per-user folder, once
#include <cstdlib>
#include <string>
#include <string_view>

#include "device/files.h"
#include "game/datafile.h"
#include "game/settings.h"
#include "host/data_folder.h"
#include "host/settings_file.h"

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

void SaveSettings(const char* file, int which) {
  host::SettingsFile(file, true)
      .Set({{"language", which == 1 ? "ja" : "en"}, {"window-x", which == 1 ? "10" : "-2000"}});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (std::string_view(argv[1]) == "--fill") {
    if (argc < 4) return 2;
    const std::string home = argv[2];
    host::ChooseDataFolder({
        .givenFolder = std::nullopt,
        .workingDirectory = home,
        .environment = [&](const std::string& name) -> std::optional<std::string> {
          if (name == "HOME") return home;
          return std::nullopt;
        },
        .deliveredFolder = argv[3],
    });
    return 0;
  }
  if (std::string_view(argv[1]) == "--settings") {
    if (argc < 3) return 2;
    if (argc > 3) {
      SaveSettings(argv[2], std::atoi(argv[3]));
      return 0;
    }
    for (int which = 1;; which = 3 - which) SaveSettings(argv[2], which);
  }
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
