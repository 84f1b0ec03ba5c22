// Running the real program on a session script, the named steps scripts are made of, and
// reading what it leaves behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

// Script lines.
std::string Wait(int millis);
std::string Key(std::string_view name);
std::string Click(int x, int y);

// Named steps: the credits screen up (300 ms from the start) and passed with a key, then the
// menu up (500 ms later). Play passes it with a key the game ignores, should it still wait.
std::string PassCredits(std::string_view key = "space");
// A click on a menu button (bands y 120 + 32 (i - 1) .. + 31).
enum class MenuItem { play = 1, rules = 2, howToPlay = 3, end = 4 };
std::string ClickMenu(MenuItem item);
// A click on a button of the two-button boxes at row 10: the error, STOP and game-over dialogs
// (bands y 168..199 and 200..231).
enum class BoxButton { first = 1, second = 2 };
std::string ClickBox(BoxButton button);
// The rules screen's きめたよ, which saves and goes back to the menu.
std::string LeaveRules();

// The keys alone, as a player types them: each key is followed by 20 ms. On a box or button
// screen the first arrow, Tab, Return or Space shows the highlight where it starts (the first
// button; on the STOP dialog the second), each one after it moves it a step, Return chooses.
std::string Keys(std::string_view name, int times = 1);
std::string KeyMenu(MenuItem item);
std::string KeyBox(BoxButton button, BoxButton start = BoxButton::first);

// Texts the screens show, as text dumps give them, and where they stand.
inline const std::string titleText = "ミラのすうじばこ Ver.2.1";
inline const std::string menuHeading = " 　【メ　ニ　ュ　ー】　 ";
inline const std::string creditsPrompt = "何か，キーを押して下さい。";
inline const std::string stopHeading = " ≡　　ＳＴＯＰ！　　≡ ";
inline const std::string genericHeading = "　エラーが発生しました　";
inline const std::string notFoundHeading = "ファイルが見つかりません";
inline const std::string badNameHeading = "ﾌｧｲﾙ名が不適切です　    ";
inline const std::string writeProtectedHeading = "    書き込み禁止です　　";
inline const std::string diskFullHeading = " ディスクがいっぱいです ";
inline const std::string diskMediaHeading = "　 ディスクが異常です　 ";
std::string TitleText(const std::vector<std::string>& rows);      // row 1, column 28
std::string MenuHeading(const std::vector<std::string>& rows);    // row 7, column 29
std::string DialogHeading(const std::vector<std::string>& rows);  // row 10, column 30
std::string CreditsPrompt(const std::vector<std::string>& rows);  // row 19, column 30

// A fresh data folder holding copies of the delivered files; removed afterwards.
class DataFolder {
 public:
  DataFolder();
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }

 private:
  std::filesystem::path path;
};

struct Result {
  int status;
  std::string out, err;
};

// Runs `mira --script <script> --data-dir <folder>` plus any extra arguments, in the folder.
Result RunMira(const std::string& script, const std::filesystem::path& folder,
               const std::vector<std::string>& extra = {});

// The program on a script fed through a pipe (`--script -`), so that the test can act between
// its lines: look at the files, put a file back, then go on.
class LiveSession {
 public:
  // Extra arguments go after `--script - --data-dir <folder>` (a later --data-dir wins).
  explicit LiveSession(const std::filesystem::path& folder,
                       const std::vector<std::string>& extra = {});
  // The program without --data-dir, in `folder` as its working folder, with HOME at `home` and
  // no XDG_DATA_HOME: it finds its data folder as for a player.
  struct WithHome {
    std::filesystem::path home;
  };
  LiveSession(const std::filesystem::path& folder, const WithHome& withHome);
  ~LiveSession();
  LiveSession(const LiveSession&) = delete;
  LiveSession& operator=(const LiveSession&) = delete;

  // Sends the lines and returns once the program has run them all (false if it never does).
  bool Run(const std::string& lines);
  // Runs the lines, then returns the text plane as it is afterwards.
  std::vector<std::string> TextAfter(const std::string& lines = "");
  // Sends the last lines, closes the script and returns the exit status.
  int End(const std::string& lines = "");

 private:
  void Start(const std::string& program);  // the program's command line, run in the folder

  std::filesystem::path folder;
  FILE* pipe = nullptr;
  int markers = 0;
};

// A 640x400 screenshot written by the `shot` command.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[y * width + x]; }
};
Shot ReadShot(const std::filesystem::path& file);

// The text dump of the `text` command: rows 1-25 (index 0 unused).
std::vector<std::string> ReadTextRows(const std::filesystem::path& file);
// The text at (row, column) of a dump, `columns` columns wide (a two-byte character counts 2).
std::string TextAt(const std::vector<std::string>& rows, int row, int column, int columns);

std::string ReadFile(const std::filesystem::path& file);

// Golden files (tests/scenario/golden/): what the program showed once, reviewed and stored.
// tests/scenario/update_goldens.sh re-makes them by running the tests with MIRA_UPDATE_GOLDENS
// set; a plain run only reads them.
std::filesystem::path GoldenFile(const std::string& name);
bool UpdatingGoldens();

// The RGB of a palette index of the program's palette.
uint32_t PaletteRgb(int index);

}  // namespace scenario
