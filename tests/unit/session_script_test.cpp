// Tests of the session-script parser: what every command gives, and the message of each bad line.
#include "device/backends/session_script.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "device/keyboard.h"

namespace {

using device::ScriptCommand;
using Kind = ScriptCommand::Kind;

std::vector<ScriptCommand> Parse(std::string_view line) { return device::ParseScriptLine(line, 7); }

ScriptCommand Command(Kind kind, int64_t a = 0, int64_t b = 0, int64_t c = 0,
                      std::string argument = {}) {
  return {kind, 7, a, b, c, std::move(argument)};
}

void ExpectCommands(std::string_view line, const std::vector<ScriptCommand>& expected) {
  SCOPED_TRACE(std::string(line));
  const std::vector<ScriptCommand> parsed = Parse(line);
  ASSERT_EQ(parsed.size(), expected.size());
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    EXPECT_EQ(parsed[i].kind, expected[i].kind) << i;
    EXPECT_EQ(parsed[i].line, 7) << i;
    EXPECT_EQ(parsed[i].a, expected[i].a) << i;
    EXPECT_EQ(parsed[i].b, expected[i].b) << i;
    EXPECT_EQ(parsed[i].c, expected[i].c) << i;
    EXPECT_EQ(parsed[i].argument, expected[i].argument) << i;
  }
}

TEST(ParseScriptLine, EveryCommandGivesItsFields) {
  ExpectCommands("clock 09:05:07", {Command(Kind::clock, 9 * 3600 + 5 * 60 + 7)});
  ExpectCommands("\twait 250 # a comment", {Command(Kind::wait, 250)});
  ExpectCommands("wait 86400000", {Command(Kind::wait, 86400000)});
  ExpectCommands("key return", {Command(Kind::key, 0, 0, 0, std::string(key::returnKey))});
  ExpectCommands("key stop", {Command(Kind::key)});
  ExpectCommands("key z", {Command(Kind::key, 0, 0, 0, "z")});
  ExpectCommands("key tab", {Command(Kind::key, 0, 0, 0, std::string(key::tab))});
  ExpectCommands("key backtab", {Command(Kind::key, 0, 0, 0, std::string(key::backTab))});
  ExpectCommands("key backspace", {Command(Kind::key, 0, 0, 0, std::string(key::backspace))});
  ExpectCommands("move 639 399", {Command(Kind::move, 639, 399)});
  ExpectCommands("press", {Command(Kind::press, 0)});
  ExpectCommands("release right", {Command(Kind::release, 1)});
  ExpectCommands("click 10 20",
                 {Command(Kind::move, 10, 20), Command(Kind::press), Command(Kind::wait, 30),
                  Command(Kind::release), Command(Kind::wait, 30)});
  ExpectCommands("shot a.png", {Command(Kind::shot, 0, 0, 0, "a.png")});
  ExpectCommands("text t.txt\r", {Command(Kind::text, 0, 0, 0, "t.txt")});
  ExpectCommands("beeps b.txt", {Command(Kind::beeps, 0, 0, 0, "b.txt")});
  ExpectCommands("fail write 61 2", {Command(Kind::fail, 2, 61, 2)});
  ExpectCommands("fail open 53", {Command(Kind::fail, 0, 53, 1)});
  ExpectCommands("end", {Command(Kind::end)});
  ExpectCommands("   # only a comment", {});
  ExpectCommands("", {});
}

TEST(ParseScriptLine, ABadLineNamesItsNumberWhatIsWrongAndTheLineWithoutItsComment) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"jump 3", "unknown command: jump 3"},
      {"Wait 3", "unknown command: Wait 3"},
      {"clock 24:00:00", "needs a time HH:MM:SS: clock 24:00:00"},
      {"wait ten # why", "needs a time in milliseconds: wait ten "},
      {"wait -1", "needs a time in milliseconds: wait -1"},
      {"wait 86400001", "a wait is at most a day, 86400000 ms: wait 86400001"},
      {"wait 1099511627776", "a wait is at most a day, 86400000 ms: wait 1099511627776"},
      {"wait 99999999999999999999", "needs a time in milliseconds: wait 99999999999999999999"},
      {"key f1", "unknown key: key f1"},
      {"move 1", "needs X and Y: move 1"},
      {"move 640 0", "X must be 0-639 and Y 0-399: move 640 0"},
      {"click 0 400", "X must be 0-639 and Y 0-399: click 0 400"},
      {"press middle", "the button is left or right: press middle"},
      {"release left now", "the button is left or right: release left now"},
      {"shot", "needs one file name: shot"},
      {"beeps a b", "needs one file name: beeps a b"},
      {"fail write", "needs OP CODE [N]: fail write"},
      {"fail erase 61", "OP is open, read, write or close; CODE and N are positive: fail erase 61"},
      {"fail read 61 0",
       "OP is open, read, write or close; CODE and N are positive: fail read 61 0"},
      {"end now", "takes nothing: end now"},
      // Control bytes reach the terminal escaped: a bad line may not clear it or retitle it.
      {"\x1b[2Jwait 5", "unknown command: \\x1b[2Jwait 5"},
      {"wait \x1b]0;owned\x07", "needs a time in milliseconds: wait \\x1b]0;owned\\x07"},
      {"key \xc2\x9b"
       "2J\t\x7f",
       "unknown key: key \\xc2\\x9b2J\t\\x7f"},
      {"key \xc3\xa9", "unknown key: key \xc3\xa9"},  // é is no control
  };
  for (const auto& c : cases) {
    try {
      Parse(c.line);
      ADD_FAILURE() << c.line << ": accepted";
    } catch (const device::BadScriptLine& bad) {
      EXPECT_EQ(std::string(bad.what()), std::string("script line 7: ") + c.message);
    }
  }
}

TEST(ParseScriptLine, ALineOfAtMostAThousandBytesIsParsedALongerOneIsBad) {
  ExpectCommands("#" + std::string(999, 'x'), {});
  try {
    Parse("wait 5 #" + std::string(993, 'x'));
    ADD_FAILURE() << "a line of 1001 bytes accepted";
  } catch (const device::BadScriptLine& bad) {
    EXPECT_EQ(std::string(bad.what()), "script line 7: longer than 1000 bytes");
  }
}

TEST(ScriptReader, GivesEachLinesCommandsWithTheirNumbersAndALastLineWithoutItsNewline) {
  std::istringstream in("wait 5\n\n# note\nkey a");
  device::ScriptReader reader(in);
  auto first = reader.Next(), second = reader.Next();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->kind, Kind::wait);
  EXPECT_EQ(first->line, 1);
  EXPECT_EQ(second->kind, Kind::key);
  EXPECT_EQ(second->line, 4);
  EXPECT_FALSE(reader.Next());
}

// An endless line, a pipe of zeros, is bad once the longest line is passed, not read whole.
TEST(ScriptReader, StopsReadingALongLineOneBytePastTheLongest) {
  std::istringstream in(std::string(5000, '\0') + "\nend\n");
  device::ScriptReader reader(in);
  EXPECT_THROW(reader.Next(), device::BadScriptLine);
  EXPECT_EQ(in.tellg(), std::streampos(1001));
}

}  // namespace
