// Two runs of the program on one data folder, as two windows or a window and a script: a save of
// one keeps what the other saved meanwhile, and the later of two choices of one rule wins.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "device/cp932.h"
#include "tests/scenario/scenario.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

// A ranking whose last three a game of no points beats: such a game enters third.
std::string Ranking(const std::string& third) {
  return Sjis("たろう") + "\r\n 30\r\n" + Sjis("はなこ") + "\r\n 20\r\n" + third + Sjis("けん") +
         "\r\n-1\r\n" + Sjis("ゆき") + "\r\n-2\r\n" +
         (third.empty() ? Sjis("そら") + "\r\n-3\r\n" : "");
}
const std::string startSettings = " 1000 \r\n 5 \r\n 2 \r\n 0 \r\n";
const std::string mira0 = Sjis("みら") + "\r\n 0\r\n";

std::string Typed(std::string_view letters) {
  std::string lines;
  for (char letter : letters) lines += Key(std::string(1, letter));
  return lines;
}

// From the menu: a game ended at once with Esc (no points), メニューにもどる, the name keyboard.
const std::string toNameKeyboard = KeyMenu(MenuItem::play) + Wait(300) + Keys("esc") + Wait(300) +
                                   KeyBox(BoxButton::second) + Wait(300);
// "みら" typed there; the name is saved and the menu is back.
const std::string enterMira = toNameKeyboard + Typed("mira") + Keys("return") + Wait(300);
const std::string toRules = ClickMenu(MenuItem::rules) + Wait(100);
// The rules screen's buttons.
const std::string digitsToFive = Click(360, 120), digitsToNine = Click(480, 120);
const std::string alwaysStop = Click(424, 168), neverStop = Click(424, 232);
const std::string catSlower = Click(448, 280), catFaster = Click(448, 312);

const std::string rulesHeading = "ゲームのいろんなルールをきめる";
std::string RulesHeading(const std::vector<std::string>& rows) { return TextAt(rows, 5, 25, 30); }

// A data folder shared by runs that each have a folder of their own for their dumps.
struct SharedFolder {
  DataFolder data, first, second;
  SharedFolder() {
    std::ofstream(data / "mira.dat", std::ios::binary) << startSettings + Ranking("");
  }
  std::vector<std::string> Args() const { return {"--data-dir", data.Path().string()}; }
};

// One run enters a name in the ranking while the other waits at the menu, having read the file
// before; then the other leaves the rules screen with a change. The file keeps both, and the
// other run's own ranking panel then shows the name.
TEST(TwoRuns, ARulesChangeSavedAfterAnotherRunsRankingEntryKeepsTheEntry) {
  for (const bool otherIsAScript : {false, true}) {
    SCOPED_TRACE(otherIsAScript ? "the name entered by a script run to its end" : "two windows");
    SharedFolder folder;
    LiveSession rules(folder.second.Path(), folder.Args());
    ASSERT_EQ(MenuHeading(rules.TextAfter(PassCredits())), menuHeading);
    if (otherIsAScript) {
      const Result result = RunMira(PassCredits() + enterMira, folder.first.Path(), folder.Args());
      ASSERT_EQ(result.status, 0) << result.err;
    } else {
      LiveSession ranking(folder.first.Path(), folder.Args());
      ASSERT_EQ(MenuHeading(ranking.TextAfter(PassCredits() + enterMira)), menuHeading);
      EXPECT_EQ(ranking.End(), 0);
    }
    ASSERT_NE(ReadFile(folder.data / "mira.dat").find(mira0), std::string::npos);

    ASSERT_EQ(MenuHeading(rules.TextAfter(toRules + digitsToNine + LeaveRules())), menuHeading);
    EXPECT_EQ(ReadFile(folder.data / "mira.dat"),
              " 1000 \r\n 9 \r\n 2 \r\n 0 \r\n" + Ranking(mira0));
    const auto game = rules.TextAfter(ClickMenu(MenuItem::play) + Wait(1500));
    EXPECT_EQ(TextAt(game, 13, 59, 16), "みら" + std::string(12, ' '));  // slot 3
    EXPECT_EQ(TextAt(game, 16, 59, 16), "けん" + std::string(12, ' '));  // slot 4
    EXPECT_EQ(rules.End(), 0);
  }
}

// Both runs read the file, then leave the rules screen one after the other: a rule only the
// first changed keeps its choice, one both changed takes the second's, and one the second left
// alone (leaving the screen also saves) is not put back to what the second had read.
TEST(TwoRuns, OfTwoRulesChangesTheLaterWinsWhereBothChoseAndNothingElseIsLost) {
  const struct {
    const char* name;
    std::string firstChoices, secondChoices;
    std::string settings;
  } cases[] = {
      {"the same rule, the second choosing what it showed", digitsToNine, digitsToFive,
       " 1000 \r\n 5 \r\n 2 \r\n 0 \r\n"},
      {"the cat's speed both ways", catSlower + catSlower, catFaster,
       " 900 \r\n 5 \r\n 2 \r\n 0 \r\n"},
      {"two rules, one each", digitsToNine, alwaysStop, " 1000 \r\n 9 \r\n 1 \r\n 0 \r\n"},
      {"one rule twice and one the first alone", digitsToNine + neverStop, digitsToFive,
       " 1000 \r\n 5 \r\n 3 \r\n 0 \r\n"},
      {"the second leaving without a change", catSlower + digitsToNine, "",
       " 1100 \r\n 9 \r\n 2 \r\n 0 \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SharedFolder folder;
    LiveSession first(folder.first.Path(), folder.Args());
    LiveSession second(folder.second.Path(), folder.Args());
    ASSERT_EQ(MenuHeading(first.TextAfter(PassCredits())), menuHeading);
    ASSERT_EQ(RulesHeading(second.TextAfter(PassCredits() + toRules)), rulesHeading);
    ASSERT_EQ(MenuHeading(first.TextAfter(toRules + c.firstChoices + LeaveRules())), menuHeading);
    ASSERT_EQ(MenuHeading(second.TextAfter(c.secondChoices + LeaveRules())), menuHeading);
    EXPECT_EQ(ReadFile(folder.data / "mira.dat"), c.settings + Ranking(""));
    EXPECT_EQ(first.End(), 0);
    EXPECT_EQ(second.End(), 0);
  }
}

// Five windows read the file, each with a game that earns a place, and their names are given at
// the same moment: every save waits for the one before it and keeps its entry.
TEST(TwoRuns, FiveRunsSavingTheirEntriesAtOnceKeepThemAll) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"mira", "みら"}, {"sora", "そら"}, {"kumo", "くも"}, {"hana", "はな"}, {"neko", "ねこ"}};
  SharedFolder folder;
  std::ofstream(folder.data / "mira.dat", std::ios::binary)
      << startSettings + Sjis("たろう") + "\r\n-1\r\n" + Sjis("はなこ") + "\r\n-2\r\n" +
             Sjis("けん") + "\r\n-3\r\n" + Sjis("じろう") + "\r\n-4\r\n" + Sjis("ゆき") +
             "\r\n-5\r\n";
  std::vector<std::unique_ptr<DataFolder>> own;
  std::vector<std::unique_ptr<LiveSession>> runs;
  for (const auto& name : names) {
    own.push_back(std::make_unique<DataFolder>());
    runs.push_back(std::make_unique<LiveSession>(own.back()->Path(), folder.Args()));
    ASSERT_TRUE(runs.back()->Run(PassCredits() + toNameKeyboard + Typed(name.first)));
  }
  std::vector<std::thread> givers;
  std::vector<char> saved(runs.size(), 0);
  for (std::size_t i = 0; i < runs.size(); ++i)
    givers.emplace_back([&, i] { saved[i] = runs[i]->Run(Keys("return") + Wait(300)); });
  for (std::thread& giver : givers) giver.join();
  EXPECT_EQ(std::set<char>(saved.begin(), saved.end()), std::set<char>{1});

  const std::string file = ReadFile(folder.data / "mira.dat");
  std::set<std::string> ranked;
  for (const auto& name : names)
    if (file.find(Sjis(name.second) + "\r\n 0\r\n") != std::string::npos)
      ranked.insert(name.second);
  EXPECT_EQ(ranked.size(), names.size()) << file;
  for (auto& run : runs) EXPECT_EQ(run->End(), 0);
}

}  // namespace
