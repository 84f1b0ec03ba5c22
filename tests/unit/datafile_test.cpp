// Tests of "mira.dat": the saved bytes, loading with the field reader, failures and retries.
#include "game/datafile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "device/cp932.h"
#include "device/input.h"
#include "device/stop_trap.h"
#include "game/settings.h"
#include "temporary_data_folder.h"

namespace {

// The fixture's ResetProgram puts the settings and the ranking back after every test.
class DataFileTest : public TemporaryDataFolder {
 protected:
  // A well-formed file: settings 1000 5 1 0, then five names with 100, 80, ... 20.
  static std::vector<std::string> SampleLines() {
    return {" 1000 ",       " 5 ", " 1 ",        " 0 ", Sjis("みら"), " 100", Sjis("たろう"), " 80",
            Sjis("はなこ"), " 60", Sjis("けん"), " 40", Sjis("ゆき"), " 20"};
  }

  static std::string Joined(const std::vector<std::string>& lines,
                            const std::string& end = "\r\n") {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    return bytes;
  }

  // Values no file holds, to see which fields a load replaced.
  static void FillWithMarkers() {
    gameState.GameSettings = {-1, -2, -3, -4};
    for (int slot = 1; slot <= workingSlot; ++slot)
      gameState.RankingTable[slot] = {"marker", int16_t(-slot)};
  }

  static std::string ReadDelivered() {
    std::ifstream in(std::filesystem::path(MIRA_SOURCE_DIR) / "data" / "mira.dat",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The 14 fields as the file orders them, as texts.
  static std::vector<std::string> FieldValues() {
    std::vector<std::string> values = {std::to_string(gameState.GameSettings.catDelay),
                                       std::to_string(gameState.GameSettings.highestDigit),
                                       std::to_string(gameState.GameSettings.stopRule),
                                       std::to_string(gameState.GameSettings.spareSetting)};
    for (int slot = 1; slot <= rankedSlots; ++slot) {
      values.push_back(gameState.RankingTable[slot].name);
      values.push_back(std::to_string(gameState.RankingTable[slot].score));
    }
    return values;
  }

  // The fields as FillWithMarkers leaves them (and leaves the records so).
  static std::vector<std::string> MarkerValues() {
    FillWithMarkers();
    return FieldValues();
  }

  // Runs the operation with the STOP key pressed just before its step-th device operation;
  // true when the STOP key interrupted it.
  bool StoppedAt(int step, void (*operation)()) {
    backend.StopBeforeOperation(step);
    ArmStopTrap();
    bool stopped = false;
    try {
      operation();
    } catch (const StopKeyPressed&) {
      stopped = true;
    }
    backend.StopBeforeOperation(0);
    DisarmStopTrap();
    return stopped;
  }
};

TEST_F(DataFileTest, SaveWritesFourteenLinesInIntegerAndScoreForms) {
  gameState.GameSettings = Settings{};
  const std::string padded = Sjis("みら") + std::string(12, ' ');
  gameState.RankingTable[1] = {padded, 120};
  gameState.RankingTable[2] = {Sjis("たろう"), 0};
  gameState.RankingTable[3] = {"", -5};
  gameState.RankingTable[4] = {"d", 32767};
  gameState.RankingTable[5] = {"e", -32768};
  gameState.RankingTable[6] = {"never saved", 999};
  SaveDataFile();
  EXPECT_EQ(ReadBytes("mira.dat"), " 1000 \r\n 5 \r\n 0 \r\n 0 \r\n" + padded + "\r\n 120\r\n" +
                                       Sjis("たろう") +
                                       "\r\n 0\r\n\r\n-5\r\nd\r\n 32767\r\ne\r\n-32768\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
}

TEST_F(DataFileTest, LoadReadsSettingsAndSlotsOneToFive) {
  WriteBytes("mira.dat", Joined(SampleLines()));
  FillWithMarkers();
  LoadDataFile();
  EXPECT_EQ(gameState.GameSettings.catDelay, 1000);
  EXPECT_EQ(gameState.GameSettings.highestDigit, 5);
  EXPECT_EQ(gameState.GameSettings.stopRule, 1);
  EXPECT_EQ(gameState.GameSettings.spareSetting, 0);
  EXPECT_EQ(gameState.RankingTable[1].name, Sjis("みら"));
  EXPECT_EQ(gameState.RankingTable[3].name, Sjis("はなこ"));
  EXPECT_EQ(gameState.RankingTable[5].name, Sjis("ゆき"));
  for (int slot = 1; slot <= rankedSlots; ++slot)
    EXPECT_EQ(gameState.RankingTable[slot].score, 120 - 20 * slot);
  EXPECT_EQ(gameState.RankingTable[workingSlot].name, "marker");  // the working slot is not loaded
  EXPECT_TRUE(reported.empty());
  WriteBytes("mira.dat", "");  // the file was closed: the channel is free for another load
  EXPECT_THROW(LoadDataFile(), FailureStopped);
  EXPECT_EQ(reported, (std::vector<int16_t>{62}));
}

TEST_F(DataFileTest, LineContentsLoadAsDefined) {
  struct Case {
    std::size_t line;  // 0-based
    std::string text;
    int16_t catDelay;  // expected when line 0 was replaced
    std::string name;  // expected when line 4 was replaced
  };
  const Case cases[] = {
      {0, "2.5", 2, ""},
      {0, "3.5", 4, ""},
      {0, " -1 ", -1, ""},
      {0, "no digits", 0, ""},
      {0, "", 0, ""},
      {0, "32767", 32767, ""},
      {0, "-32768", -32768, ""},
      {0, "12abc", 12, ""},
      {4, Sjis("みら") + std::string(12, ' '), 0, Sjis("みら")},  // filled to 16 bytes
      {4, "   " + Sjis("けん"), 0, Sjis("けん")},
      {4, "", 0, ""},
      {4, "\"a b \"", 0, "a b "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    std::vector<std::string> lines = SampleLines();
    lines[c.line] = c.text;
    WriteBytes("mira.dat", Joined(lines));
    FillWithMarkers();
    LoadDataFile();
    if (c.line == 0) {
      EXPECT_EQ(gameState.GameSettings.catDelay, c.catDelay);
    } else {
      EXPECT_EQ(gameState.RankingTable[1].name, c.name);
    }
    EXPECT_EQ(gameState.RankingTable[5].score, 20);  // nothing shifted
  }
  EXPECT_TRUE(reported.empty());
}

TEST_F(DataFileTest, SavedPaddedNamesComeBackWithoutTheirBlanks) {
  gameState.GameSettings = {300, 9, 2, 7};
  const std::string names[] = {Sjis("あいうえおかきく"), Sjis("みら") + std::string(12, ' '),
                               Sjis("ゆ") + "  ", "", "x"};
  for (int slot = 1; slot <= rankedSlots; ++slot)
    gameState.RankingTable[slot] = {names[slot - 1], int16_t(100 - slot)};
  SaveDataFile();
  FillWithMarkers();
  LoadDataFile();
  EXPECT_EQ(gameState.GameSettings.catDelay, 300);
  EXPECT_EQ(gameState.GameSettings.highestDigit, 9);
  EXPECT_EQ(gameState.GameSettings.stopRule, 2);
  EXPECT_EQ(gameState.GameSettings.spareSetting, 7);
  const std::string expected[] = {Sjis("あいうえおかきく"), Sjis("みら"), Sjis("ゆ"), "", "x"};
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    EXPECT_EQ(gameState.RankingTable[slot].name, expected[slot - 1]);
    EXPECT_EQ(gameState.RankingTable[slot].score, 100 - slot);
  }
}

TEST_F(DataFileTest, NumberOutsideSixteenBitsFailsWith6EveryTimeAndKeepsEarlierFields) {
  for (const char* text : {"32768", "-32769", "1e9"}) {
    SCOPED_TRACE(text);
    std::vector<std::string> lines = SampleLines();
    lines[2] = text;
    WriteBytes("mira.dat", Joined(lines));
    FillWithMarkers();
    reported.clear();
    int retries = 0;
    onFailure = [&](int16_t) {
      if (++retries == 2) throw FailureStopped{0};
    };
    EXPECT_THROW(LoadDataFile(), FailureStopped);
    EXPECT_EQ(reported, (std::vector<int16_t>{6, 6}));
    EXPECT_EQ(gameState.GameSettings.catDelay, 1000);
    EXPECT_EQ(gameState.GameSettings.highestDigit, 5);
    EXPECT_EQ(gameState.GameSettings.stopRule, -3);
    EXPECT_EQ(gameState.RankingTable[1].name, "marker");
  }
}

TEST_F(DataFileTest, CommaInANameEndsItAndTheRestBecomesTheScore) {
  std::vector<std::string> lines = SampleLines();
  lines[4] = "ab,12";
  WriteBytes("mira.dat", Joined(lines));
  LoadDataFile();
  EXPECT_EQ(gameState.RankingTable[1].name, "ab");
  EXPECT_EQ(gameState.RankingTable[1].score, 12);
  EXPECT_EQ(gameState.RankingTable[2].name, "100");  // every later field moved up by one
  EXPECT_EQ(gameState.RankingTable[2].score, 0);
  EXPECT_EQ(gameState.RankingTable[5].name, "40");
  EXPECT_EQ(gameState.RankingTable[5].score, 0);
}

TEST_F(DataFileTest, LineEndsAndLengths) {
  const std::vector<std::string> lines = SampleLines();
  std::vector<std::string> longer = lines;
  longer.push_back("an extra line");
  longer.push_back(" 5");
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case loading[] = {
      {"last line without CR LF", Joined(lines).substr(0, Joined(lines).size() - 2)},
      {"more than 14 lines", Joined(longer)},
  };
  for (const Case& c : loading) {
    SCOPED_TRACE(c.what);
    WriteBytes("mira.dat", c.bytes);
    FillWithMarkers();
    LoadDataFile();
    EXPECT_EQ(gameState.RankingTable[5].name, Sjis("ゆき"));
    EXPECT_EQ(gameState.RankingTable[5].score, 20);
  }
  EXPECT_TRUE(reported.empty());

  WriteBytes("mira.dat", Joined(lines, "\n"));
  EXPECT_THROW(LoadDataFile(), FailureStopped);
  EXPECT_EQ(reported, (std::vector<int16_t>{62}));
}

TEST_F(DataFileTest, ShortFileFailsWith62AndKeepsTheFieldsReadSoFar) {
  std::vector<std::string> lines = SampleLines();
  lines.pop_back();
  WriteBytes("mira.dat", Joined(lines));
  FillWithMarkers();
  int retries = 0;
  onFailure = [&](int16_t) {
    if (++retries == 3) throw FailureStopped{0};
  };
  EXPECT_THROW(LoadDataFile(), FailureStopped);
  EXPECT_EQ(reported, (std::vector<int16_t>{62, 62, 62}));
  EXPECT_EQ(gameState.GameSettings.catDelay, 1000);
  EXPECT_EQ(gameState.RankingTable[4].score, 40);
  EXPECT_EQ(gameState.RankingTable[5].name, Sjis("ゆき"));
  EXPECT_EQ(gameState.RankingTable[5].score, -5);  // never read

  WriteBytes("mira.dat", Joined(SampleLines()));  // the failed load left no file open
  LoadDataFile();
  EXPECT_EQ(gameState.RankingTable[5].score, 20);
}

TEST_F(DataFileTest, MissingFileFailsWith53AndRetryLoadsItOncePutBack) {
  onFailure = [&](int16_t code) {
    if (code == failure::fileNotFound && reported.size() == 2)
      WriteBytes("mira.dat", Joined(SampleLines()));
  };
  LoadDataFile();
  EXPECT_EQ(reported, (std::vector<int16_t>{53, 53}));
  EXPECT_EQ(gameState.RankingTable[1].name, Sjis("みら"));
  EXPECT_EQ(gameState.RankingTable[5].score, 20);
}

TEST_F(DataFileTest, FailedSaveStepsKeepTheOldFileAndRetriesCompleteTheSave) {
  const std::string old = Joined(SampleLines());
  WriteBytes("mira.dat", old);
  gameState.GameSettings = Settings{};
  for (int slot = 1; slot <= rankedSlots; ++slot)
    gameState.RankingTable[slot] = {"n" + std::to_string(slot), int16_t(slot)};
  struct Case {
    device::FileOperation operation;
    int16_t code;
  };
  const Case cases[] = {{device::FileOperation::open, failure::writeProtected},
                        {device::FileOperation::write, failure::diskFull},
                        {device::FileOperation::close, failure::diskMedia}};
  onFailure = [&](int16_t) { EXPECT_EQ(ReadBytes("mira.dat"), old); };
  for (const Case& c : cases) device::InjectFileFaults(c.operation, c.code, 1);
  SaveDataFile();
  EXPECT_EQ(reported, (std::vector<int16_t>{70, 61, 72}));
  EXPECT_EQ(
      ReadBytes("mira.dat"),
      " 1000 \r\n 5 \r\n 0 \r\n 0 \r\nn1\r\n 1\r\nn2\r\n 2\r\nn3\r\n 3\r\nn4\r\n 4\r\nn5\r\n 5\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
}

TEST_F(DataFileTest, StoppingDuringASaveLeavesTheOldFileWhole) {
  const std::string old = Joined(SampleLines());
  for (device::FileOperation operation :
       {device::FileOperation::write, device::FileOperation::close}) {
    WriteBytes("mira.dat", old);
    device::InjectFileFaults(operation, failure::diskFull, 1);
    EXPECT_THROW(SaveDataFile(), FailureStopped);
    EXPECT_EQ(ReadBytes("mira.dat"), old);
    EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
  }
  FillWithMarkers();
  LoadDataFile();  // the channel was freed
  EXPECT_EQ(gameState.RankingTable[1].name, Sjis("みら"));
}

TEST_F(DataFileTest, NamesThatWouldEndTheirFieldAreSavedInQuotesAndLoadWhole) {
  struct Case {
    std::string name, line, loaded;
  };
  const std::string padded = Sjis("みら") + std::string(12, ' ');
  const Case cases[] = {
      {padded, padded, Sjis("みら")},  // the program's own names stay as they are
      {"a\"b", "a\"b", "a\"b"},        // a quote inside a bare field is an ordinary byte
      {"a,b", "\"a,b\"", "a,b"},
      {"x\r\ny", "\"x\r\ny\"", "x\r\ny"},
      {"\"q", "\"q\"", "q"},  // quotes that cannot stand inside quotes go
      {" \"q, r\" ", "\" q, r \"", " q, r "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    gameState.GameSettings = Settings{};
    for (int slot = 1; slot <= rankedSlots; ++slot)
      gameState.RankingTable[slot] = {"n", int16_t(slot)};
    gameState.RankingTable[2].name = c.name;
    SaveDataFile();
    const std::string bytes = ReadBytes("mira.dat");
    EXPECT_NE(bytes.find("\r\n 1\r\n" + c.line + "\r\n 2\r\n"), std::string::npos);
    FillWithMarkers();
    LoadDataFile();
    EXPECT_EQ(gameState.RankingTable[2].name, c.loaded);
    EXPECT_EQ(gameState.RankingTable[2].score, 2);
    EXPECT_EQ(gameState.RankingTable[5].score, 5);  // nothing shifted
  }
  EXPECT_TRUE(reported.empty());
}

// The delivered file cut to every length: it loads once its last field has begun, else the
// read of the first missing field fails with 62; every field read whole has its full value.
TEST_F(DataFileTest, EveryTruncationOfTheDeliveredFileLoadsOrFailsWith62) {
  const std::string full = ReadDelivered();
  struct Field {
    std::size_t firstByte, end;  // the first non-blank byte and the CR of its line
  };
  std::vector<Field> fields;
  for (std::size_t start = 0; start < full.size();) {
    const std::size_t cr = full.find("\r\n", start);
    fields.push_back({full.find_first_not_of(' ', start), cr});
    start = cr + 2;
  }
  ASSERT_EQ(fields.size(), 14u);
  WriteBytes("mira.dat", full);
  LoadDataFile();
  const std::vector<std::string> fullValues = FieldValues();
  const std::vector<std::string> markers = MarkerValues();

  for (std::size_t length = 0; length <= full.size(); ++length) {
    SCOPED_TRACE(length);
    WriteBytes("mira.dat", full.substr(0, length));
    FillWithMarkers();
    reported.clear();
    bool loaded = true;
    try {
      LoadDataFile();
    } catch (const FailureStopped&) {
      loaded = false;
    }
    EXPECT_EQ(loaded, length > fields.back().firstByte);
    EXPECT_EQ(reported,
              loaded ? std::vector<int16_t>{} : std::vector<int16_t>{failure::inputPastEnd});
    const std::vector<std::string> values = FieldValues();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].end <= length) {
        EXPECT_EQ(values[i], fullValues[i]) << "field " << i + 1;
      }
      if (fields[i].firstByte >= length) {
        EXPECT_EQ(values[i], markers[i]) << "field " << i + 1;
      }
    }
    EXPECT_EQ(gameState.RankingTable[workingSlot].name, "marker");
  }
  WriteBytes("mira.dat", full);  // no load left the channel in use
  LoadDataFile();
}

// The STOP key at each device operation of a save (open, 14 lines, close): the old file stays
// whole with nothing beside it, and the channel is free for the next load.
TEST_F(DataFileTest, StopAtEveryStepOfASaveKeepsTheOldFileWhole) {
  const std::string old = ReadDelivered();
  gameState.GameSettings = {300, 9, 2, 0};
  for (int slot = 1; slot <= rankedSlots; ++slot)
    gameState.RankingTable[slot] = {"new" + std::to_string(slot), int16_t(slot)};
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE(step);
    WriteBytes("mira.dat", old);
    if (!StoppedAt(step, SaveDataFile)) break;
    EXPECT_EQ(ReadBytes("mira.dat"), old);
    EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
    OpenFile("mira.dat", FileMode::readText);
    CloseFile();
  }
  EXPECT_EQ(step, 17);  // every one of the 16 steps was tried; the 17th STOP came too late
  EXPECT_NE(ReadBytes("mira.dat"), old);
  EXPECT_TRUE(reported.empty());
}

// The STOP key at each device operation of a load: the fields read before it are loaded, the
// rest keep their values, and the file is untouched.
TEST_F(DataFileTest, StopAtEveryStepOfALoadKeepsTheFieldsReadSoFar) {
  const std::string delivered = ReadDelivered();
  WriteBytes("mira.dat", delivered);
  LoadDataFile();
  const std::vector<std::string> fullValues = FieldValues();
  const std::vector<std::string> markers = MarkerValues();
  int step = 1;
  for (;; ++step) {
    SCOPED_TRACE(step);
    FillWithMarkers();
    if (!StoppedAt(step, LoadDataFile)) break;
    const std::vector<std::string> values = FieldValues();
    for (int field = 1; field <= 14; ++field)
      EXPECT_EQ(values[field - 1], field <= step - 2 ? fullValues[field - 1] : markers[field - 1])
          << "field " << field;
    EXPECT_EQ(ReadBytes("mira.dat"), delivered);
    OpenFile("mira.dat", FileMode::readText);
    CloseFile();
  }
  EXPECT_EQ(step, 17);
  EXPECT_EQ(FieldValues(), fullValues);
}

TEST_F(DataFileTest, DeliveredFileLoadsAndIsInTheSaveFormat) {
  const std::filesystem::path delivered =
      std::filesystem::path(MIRA_SOURCE_DIR) / "data" / "mira.dat";
  std::filesystem::copy_file(delivered, PathOf("mira.dat"));
  const std::string bytes = ReadBytes("mira.dat");
  LoadDataFile();
  EXPECT_EQ(gameState.GameSettings.catDelay, 1000);
  EXPECT_EQ(gameState.GameSettings.highestDigit, 5);
  EXPECT_EQ(gameState.GameSettings.stopRule, 1);
  EXPECT_EQ(gameState.GameSettings.spareSetting, 0);
  const char* names[] = {"みら", "たろう", "はなこ", "けん", "ゆき"};
  for (int slot = 1; slot <= rankedSlots; ++slot) {
    EXPECT_EQ(gameState.RankingTable[slot].name, Sjis(names[slot - 1]));
    EXPECT_EQ(gameState.RankingTable[slot].score, 120 - 20 * slot);
  }
  SaveDataFile();
  EXPECT_EQ(ReadBytes("mira.dat"), bytes);
}

}  // namespace
