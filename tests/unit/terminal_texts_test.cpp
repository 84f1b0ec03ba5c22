// The texts the program writes outside its screen, on the terminal and in the window's title:
// in the run's language, without the fill of the screen's cells, and wrapped to the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/cp932.h"
#include "screen_kit/messages.h"
#include "shell/notice_texts.h"
#include "shell/shell.h"
#include "shell/wrapped_text.h"

namespace {

// The language is state outside the test, so each round sets its own before reading any text, and
// the three texts must follow that setting at once.
TEST(TerminalTexts, TitleAndSoundOffMarkInTheRunsLanguage) {
  struct Case {
    Language language;
    std::string title, soundOff, noMouse;
  };
  const Case cases[] = {
      {japanese, "ミラのすうじばこ Ver.2.1", "(音なし)", "マウスドライバを組み込んで下さい。"},
      // The English texts come without the blanks that fill them to their Japanese cells.
      {LanguageNamed("en").value(), "Mira's Numberbox Ver.2.1", "(muted)",
       "Please install a mouse driver."},
  };
  for (const Case& c : cases) {
    SetLanguage(c.language);
    EXPECT_EQ(TitleAndVersion(), c.title);
    EXPECT_EQ(SoundOffMark(), c.soundOff);
    // The Japanese sentence is the argument in both rounds; under English the same call has to
    // give the English sentence.
    EXPECT_EQ(Utf8Text("マウスドライバを組み込んで下さい。"), c.noMouse);
  }
  // Puts Japanese back, so that a test run later in the same process does not inherit English.
  SetLanguage(japanese);
}

// The wrapping works on CP932 text, so the sentences are converted on the way in and the lines
// converted back, which keeps the tables below readable as UTF-8.
std::vector<std::string> Wrapped(const std::vector<std::string>& utf8, int width,
                                 LineBreaks breaks) {
  std::vector<std::string> sentences;
  for (const std::string& sentence : utf8) sentences.push_back(Sjis(sentence));
  std::vector<std::string> lines;
  for (const std::string& line : WrappedLines(sentences, width, breaks))
    lines.push_back(cp932::ToUtf8(line));
  return lines;
}

TEST(TerminalTexts, LinesBreakAtBlanksAndBetweenFullWidthCharacters) {
  struct Case {
    const char* what;
    std::vector<std::string> sentences;
    int width;
    std::vector<std::string> lines;
    // Only the Korean case names another rule; the rest leave this out.
    LineBreaks breaks = LineBreaks::betweenCharacters;
  };
  // Widths count a full-width character as two columns: at 8, the four characters of "ブロック" fill a
  // line. At 6, "あい（" would fit, but the opening mark moves down to the next line. At 18, "うごかす。
  // ねこが" takes 10 + 1 + 6 = 17, so "みる。" goes below.
  const Case cases[] = {
      {"English at blanks, the blanks of a break and the fill dropped",
       {"Esc ends the game.   ", "F9  turns the beep off."},
       12,
       {"Esc ends the", "game. F9", "turns the", "beep off."}},
      {"Japanese between characters, straight after the sentence before",
       {"ブロックを", "うごかす"},
       8,
       {"ブロック", "をうごか", "す"}},
      {"no line starts with a closing mark nor ends with an opening one",
       {"あい（うえお。"},
       6,
       {"あい", "（うえ", "お。"}},
      {"a word in Japanese text keeps whole, its closing mark with it",
       {"キーは Ctrl+C。F11 で"},
       10,
       {"キーは", "Ctrl+C。", "F11 で"}},
      {"a word wider than the line stands alone",
       {"a verylongword b"},
       5,
       {"a", "verylongword", "b"}},
      {"full-width words between blanks (Korean) keep whole, a blank between sentences",
       {"ブロックを うごかす。", "ねこが みる。"},
       18,
       {"ブロックを", "うごかす。 ねこが", "みる。"},
       LineBreaks::atBlanks},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.sentences, c.width, c.breaks), c.lines) << c.what;
}

}  // namespace
