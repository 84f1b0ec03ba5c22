// A run recorded with --record replays headless to the same screens and the same mira.dat; a
// recording changed in one line stops its replay at a line named, and a cut one where it ends.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/scenario/scenario.h"

using namespace scenario;

namespace {

// Settings under which Esc ends a game at once, and a ranking a game of no points enters first.
const std::string dataFile = std::string(" 100 \r\n 5 \r\n 3 \r\n 0 \r\n") +
                             "Cat\r\n-1\r\nCat\r\n-2\r\nCat\r\n-3\r\nCat\r\n-4\r\nCat\r\n-5\r\n";

// A game with a few moves, its name entered, then a rule changed and saved.
const std::string session =
    PassCredits() + ClickMenu(MenuItem::play) + Wait(1500) +
    "key left\nwait 400\nkey right\nwait 900\nkey esc\nwait 300\n" + ClickBox(BoxButton::second) +
    Wait(200) + "click 272 152\nclick 208 120\nclick 576 88\nwait 300\n" +
    ClickMenu(MenuItem::rules) + Wait(300) + "click 448 280\n" + LeaveRules() + Wait(300) + "end\n";

// The recording of the session, made once, and the data file the session left.
struct Recorded {
  std::string recording, savedDataFile;
};

const Recorded& RecordedSession() {
  static const Recorded recorded = [] {
    DataFolder folder;
    std::ofstream(folder / "mira.dat", std::ios::binary) << dataFile;
    const Result result = RunMira(session, folder.Path(), {"--record", "run.script"});
    EXPECT_EQ(result.status, 0) << result.err;
    return Recorded{ReadFile(folder / "run.script"), ReadFile(folder / "mira.dat")};
  }();
  return recorded;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The number (from 1) of the first line after the opening ones, from line `from` on, that starts
// with `start` and ends with `ending`.
std::size_t LineStarting(const std::vector<std::string>& lines, std::string_view start,
                         std::size_t from = 5, std::string_view ending = "") {
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0 && lines[i].ends_with(ending)) return i + 1;
  ADD_FAILURE() << "no line starts with " << start;
  return 0;
}

int LineNamed(const std::string& err) {
  const std::string prefix = "mira: recording line ";
  if (err.rfind(prefix, 0) != 0) return -1;
  return std::atoi(err.c_str() + prefix.size());
}

TEST(Recording, AScriptedRunReplaysToTheSameScreensAndDataFile) {
  const Recorded& recorded = RecordedSession();
  ASSERT_NE(recorded.savedDataFile, dataFile) << "the session saved nothing to compare";
  const std::vector<std::string> lines = Lines(recorded.recording);
  int screens = 0;
  for (const auto& line : lines) screens += line.rfind("screen ", 0) == 0 ? 1 : 0;
  EXPECT_GE(screens, 4);  // a check a second at most, where the screen changed
  EXPECT_EQ(lines.back().rfind("end ", 0), 0u);

  DataFolder replay;  // its own mira.dat is replaced by the recorded one
  const Result result = RunMira(recorded.recording, replay.Path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(ReadFile(replay / "mira.dat"), recorded.savedDataFile);
}

// Ten minutes of games played with a key every 400 ms: keys, clock reads and screen checks come
// at every kind of moment, among them an operation the replay is already asked at.
TEST(Recording, TenMinutesOfQuickKeysReplay) {
  std::string script = PassCredits();
  const char* keys[] = {"left", "right", "left", "down", "right"};
  for (int game = 0, pressed = 0; game < 10; ++game) {
    script += ClickMenu(MenuItem::play) + Wait(1500);
    for (int i = 0; i < 145; ++i) script += Key(keys[pressed++ * 7 % 5]) + Wait(400);
    // The box's menu button; a name (two ら) where the score enters the ranking, else clicks
    // that miss the menu's buttons.
    script += "key esc\n" + Wait(300) + ClickBox(BoxButton::second) + Wait(300) +
              "click 208 120\nclick 208 120\nclick 576 88\n" + Wait(500);
  }
  DataFolder recorded, replay;
  Result result = RunMira(script + "end\n", recorded.Path(), {"--record", "run.script"});
  ASSERT_EQ(result.status, 0) << result.err;
  result = RunMira(ReadFile(recorded / "run.script"), replay.Path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(ReadFile(replay / "mira.dat"), ReadFile(recorded / "mira.dat"));
}

TEST(Recording, AReplayThatGoesOtherwiseStopsWithTheLineItWentOtherwiseAt) {
  const std::vector<std::string> lines = Lines(RecordedSession().recording);
  const std::size_t press = LineStarting(lines, "mouse ", 5, " 1");  // the menu's first click
  std::size_t clock = LineStarting(lines, "clock ");
  while (lines[clock - 1].find('.') == std::string::npos)  // the random seed's read
    clock = LineStarting(lines, "clock ", clock);
  const std::size_t screen = LineStarting(lines, "screen ", lines.size() / 2);
  const struct {
    const char* what;
    std::size_t line;
    std::string replaced;
    bool atTheLine;  // the replay names exactly that line
  } cases[] = {
      {"a click elsewhere", press, "", false},
      {"the random seed's clock read later", clock, "", false},
      {"another screen check", screen, "", true},
  };
  for (const auto& change : cases) {
    SCOPED_TRACE(change.what);
    std::vector<std::string> changed = lines;
    std::string& line = changed[change.line - 1];
    std::istringstream words(line);
    std::string verb, steps, micros;
    words >> verb >> steps >> micros;
    if (verb == "mouse") line = verb + " " + steps + " " + micros + " 8 8 1";
    if (verb == "clock") line = verb + " " + steps + " " + micros + " 43230.5";
    if (verb == "screen") line = verb + " " + steps + " " + micros + " 00000000";
    ASSERT_NE(line, lines[change.line - 1]);
    DataFolder replay;
    const Result result = RunMira(Joined(changed), replay.Path());
    EXPECT_EQ(result.status, 4) << result.err;
    const int named = LineNamed(result.err);
    if (change.atTheLine) {
      EXPECT_EQ(named, int(change.line)) << result.err;
    } else {
      EXPECT_GT(named, int(change.line)) << result.err;
    }
  }
}

TEST(Recording, ACutRecordingReplaysToWhereItEndsAndSaysSo) {
  std::vector<std::string> lines = Lines(RecordedSession().recording);
  lines.resize(lines.size() / 2);
  DataFolder replay;
  const Result result = RunMira(Joined(lines), replay.Path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(LineNamed(result.err), int(lines.size())) << result.err;
  EXPECT_NE(result.err.find("the recording ends here"), std::string::npos) << result.err;
}

}  // namespace
