// Faults through the real program: bad and huge data files, a write-protected folder or file, a
// full disk, the STOP key in the middle of loads and saves, missing and cut picture files. Each
// case checks what the player sees and what is left on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/scenario/scenario.h"
#include "tests/support/real_faults.h"

using namespace scenario;
namespace fs = std::filesystem;

namespace {

const std::string toMenu = PassCredits();
const std::string toRules = ClickMenu(MenuItem::rules) + Wait(100);
const std::string toGame = ClickMenu(MenuItem::play) + Wait(1500);
constexpr const char* catDelayUp =
    "click 448 280\nwait 100\n";              // the rules screen's cat delay +100
const std::string leaveRules = LeaveRules();  // きめたよ, which saves
const std::string clickFirst = ClickBox(BoxButton::first) + Wait(300);  // 再試行
const std::string clickSecond =
    ClickBox(BoxButton::second) + Wait(300);  // プログラムの停止, もとにもどします
const std::string stopKey = Key("stop") + Wait(300);

enum class Seen { dialog, credits, menu };

std::string Delivered(const char* name) {
  return ReadFile(fs::path(MIRA_SOURCE_DIR) / "data" / name);
}

// The delivered mira.dat as the rules screen saves it after one step up of the cat delay.
std::string DeliveredWithSlowerCat() { return Delivered("mira.dat").replace(0, 6, " 1100 "); }

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Hidden files in the folder: a save's temporary file left behind would show here.
int HiddenFiles(const fs::path& folder) {
  int hidden = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    hidden += entry.path().filename().string().starts_with(".");
  return hidden;
}

// Every row of a dump is exactly 80 columns.
void ExpectWholeRows(const std::vector<std::string>& rows) {
  ASSERT_EQ(rows.size(), 26u);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(TextAt(rows, row, 1, 80), rows[row]) << "row " << row;
}

// A data folder below the test's folder, with copies of the test folder's data files, for faults
// that would also stop the program from writing its dumps into the test's folder.
fs::path DataSubfolder(const DataFolder& folder) {
  fs::path data = folder / "data";
  fs::create_directory(data);
  return data;
}

void CopyDataFiles(const DataFolder& folder, const fs::path& data) {
  for (const char* name : {"mira.dat", "NUM1TO9.PAT", "NYAN.PAT"})
    fs::copy_file(folder / name, data / name);
}

TEST(Faults, BadDataFilesAtStartShowTheirDialogOrGoOnAndAreLeftAlone) {
  const std::string delivered = Delivered("mira.dat");
  std::string lfOnly;
  for (char byte : delivered)
    if (byte != '\r') lfOnly += byte;
  std::string everyByte;
  for (int round = 0; round < 16; ++round)
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  std::string junkLines;
  while (junkLines.size() < (10u << 20)) junkLines += "junk line of a copy gone wrong\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    std::string heading;  // empty: the start-up goes on to the menu
  };
  const Case cases[] = {
      {"empty", "", genericHeading},  // 62 at the first field
      {"short", delivered.substr(0, delivered.find(" 60\r\n")),
       genericHeading},                          // 62 at the 12th field
      {"LF line ends", lfOnly, genericHeading},  // one long field, then 62
      {"a picture copied over it", Delivered("NYAN.PAT"),
       genericHeading},  // no comma or CR: one field
      {"10 MB of digits", std::string(10u << 20, '7'), genericHeading},  // 6: the number overflows
      {"every byte value", everyByte, ""},                          // 14 fields of garbage load
      {"10 MB of lines after its own", delivered + junkLines, ""},  // lines after 14 are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    WriteFile(folder / "mira.dat", c.bytes);
    // A dialog: retry brings it back, stopping ends the program. The menu: a game shows the
    // loaded names in its ranking panel, whatever bytes they are.
    const std::string script = c.heading.empty()
                                   ? toMenu + "text seen.txt\n" + toGame + "text again.txt\nend\n"
                                   : toMenu + "text seen.txt\n" + clickFirst + "text again.txt\n" +
                                         clickSecond + "text never.txt\n";
    auto result = RunMira(script, folder.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    auto seen = ReadTextRows(folder / "seen.txt");
    auto again = ReadTextRows(folder / "again.txt");
    if (c.heading.empty()) {
      EXPECT_EQ(MenuHeading(seen), menuHeading);
      ExpectWholeRows(again);
    } else {
      EXPECT_EQ(DialogHeading(seen), c.heading);
      EXPECT_EQ(DialogHeading(again), c.heading);
      EXPECT_FALSE(fs::exists(folder / "never.txt"));
    }
    EXPECT_TRUE(ReadFile(folder / "mira.dat") == c.bytes);  // loading never writes
    EXPECT_EQ(HiddenFiles(folder.Path()), 0);
  }
}

// Data files that are no files, or far too large, at start: a FIFO (whose open would wait for a
// writer for ever) or a link to a device fails at once with the bad-name heading, a 1 GiB
// mira.dat with the generic one, before anything is read into memory. Each is left as it was.
TEST(Faults, DataFilesThatAreNoFilesOrTooLargeStopAtTheDialogAtOnce) {
  struct Case {
    const char* what;
    const char* file;
    std::string heading;
  };
  const Case cases[] = {
      {"mira.dat a FIFO", "mira.dat", badNameHeading},
      {"digits a FIFO", "NUM1TO9.PAT", badNameHeading},
      {"cat a FIFO", "NYAN.PAT", badNameHeading},
      {"mira.dat a link to /dev/zero", "mira.dat", badNameHeading},
      {"mira.dat of 1 GiB", "mira.dat", genericHeading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    const std::string what = c.what;
    fs::remove(folder / c.file);
    if (what.ends_with("FIFO")) {
      ASSERT_EQ(::mkfifo((folder / c.file).c_str(), 0666), 0);
    } else if (what.ends_with("/dev/zero")) {
      fs::create_symlink("/dev/zero", folder / c.file);
    } else {
      WriteFile(folder / c.file, Delivered(c.file));
      fs::resize_file(folder / c.file, std::uintmax_t{1} << 30);  // sparse: no disk used
    }
    // The cat's pictures are read for the credits screen, the digits and mira.dat after it.
    const std::string toDialog = std::string(c.file) == "NYAN.PAT" ? "wait 300\n" : toMenu;
    auto result = RunMira(
        toDialog + "text seen.txt\n" + clickFirst + "text again.txt\n" + clickSecond + "end\n",
        folder.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(DialogHeading(ReadTextRows(folder / "seen.txt")), c.heading);
    EXPECT_EQ(DialogHeading(ReadTextRows(folder / "again.txt")), c.heading);
    EXPECT_EQ(fs::symlink_status(folder / c.file).type(),
              what.ends_with("FIFO")   ? fs::file_type::fifo
              : what.ends_with("zero") ? fs::file_type::symlink
                                       : fs::file_type::regular);
    EXPECT_EQ(HiddenFiles(folder.Path()), 0);
  }
}

// The rules screen saves into a folder, or over a file, that is write-protected: the dialog
// says so, the old file stays whole, and a retry once it is writable again saves.
TEST(Faults, SavingIntoAWriteProtectedFolderOrFileFailsWith70UntilItIsWritable) {
  if (realfaults::RanInsideUserNamespace()) return;
  for (const bool protectFolder : {true, false}) {
    SCOPED_TRACE(protectFolder ? "folder" : "file");
    DataFolder folder;
    const fs::path data = DataSubfolder(folder);
    CopyDataFiles(folder, data);
    LiveSession mira(folder.Path(), {"--data-dir", data.string()});
    ASSERT_TRUE(mira.Run(std::string(toMenu) + toRules + catDelayUp));
    realfaults::WriteProtection protection(protectFolder ? data : data / "mira.dat");
    if (!protection.Done()) GTEST_SKIP() << protection.Why();
    EXPECT_EQ(DialogHeading(mira.TextAfter(leaveRules)), "    書き込み禁止です　　");
    EXPECT_EQ(DialogHeading(mira.TextAfter(clickFirst)),
              "    書き込み禁止です　　");  // still protected
    EXPECT_EQ(ReadFile(data / "mira.dat"), Delivered("mira.dat"));
    protection.Release();
    EXPECT_EQ(MenuHeading(mira.TextAfter(clickFirst)), menuHeading);
    EXPECT_EQ(ReadFile(data / "mira.dat"), DeliveredWithSlowerCat());
    EXPECT_EQ(HiddenFiles(data), 0);
    EXPECT_EQ(mira.End(), 0);
  }
}

// A real full disk: a 256 kB tmpfs holding the data files and a filler file that takes the
// rest. The dumps of the test go to the folder above it.
TEST(Faults, SavingOntoAFullDiskFailsWith61AndKeepsTheOldFileUntilThereIsRoom) {
  if (realfaults::RanInsideUserNamespace()) return;
  DataFolder folder;
  const fs::path disk = DataSubfolder(folder);
  realfaults::SmallDisk tmpfs(disk, "256k");
  if (!tmpfs.Mounted()) GTEST_SKIP() << tmpfs.Why();
  CopyDataFiles(folder, disk);
  {
    std::ofstream filler(disk / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), std::streamsize(block.size()))) filler.flush();
  }
  {
    LiveSession mira(folder.Path(), {"--data-dir", disk.string()});
    ASSERT_TRUE(mira.Run(std::string(toMenu) + toRules + catDelayUp));
    EXPECT_EQ(DialogHeading(mira.TextAfter(leaveRules)), " ディスクがいっぱいです ");
    EXPECT_EQ(DialogHeading(mira.TextAfter(clickFirst)), " ディスクがいっぱいです ");  // still full
    EXPECT_EQ(ReadFile(disk / "mira.dat"), Delivered("mira.dat"));
    EXPECT_EQ(HiddenFiles(disk), 0);
    fs::remove(disk / "filler");
    EXPECT_EQ(MenuHeading(mira.TextAfter(clickFirst)), menuHeading);
    EXPECT_EQ(ReadFile(disk / "mira.dat"), DeliveredWithSlowerCat());
    EXPECT_EQ(HiddenFiles(disk), 0);
    EXPECT_EQ(mira.End(), 0);
  }
}

// The STOP key while the error dialog holds a load or a save at one of its steps: the STOP
// dialog, then "もとにもどします" shows the credits again, and the file on disk is whole.
TEST(Faults, StopWhileALoadOrASaveIsHeldAtAStepGoesBackToTheCreditsWithTheFileWhole) {
  const std::string delivered = Delivered("mira.dat");
  DataFolder folder;
  LiveSession mira(folder.Path());
  auto expectStopToCredits = [&](const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(DialogHeading(mira.TextAfter(stopKey)), stopHeading);
    auto credits = mira.TextAfter(clickSecond);
    EXPECT_EQ(CreditsPrompt(credits), creditsPrompt);
    EXPECT_EQ(HiddenFiles(folder.Path()), 0);
  };

  // The load at start-up: at its opening (the file missing), at each of its 14 reads (the file
  // holding only the fields before), at its closing (a fault injected while the dialog waits).
  fs::remove(folder / "mira.dat");
  EXPECT_EQ(DialogHeading(mira.TextAfter("wait 300\nkey space\nwait 300\n")), notFoundHeading);
  expectStopToCredits("open");
  std::size_t lineStart = 0;
  for (int read = 1; read <= 14; ++read) {
    const std::string before = delivered.substr(0, lineStart);
    WriteFile(folder / "mira.dat", before);
    EXPECT_EQ(DialogHeading(mira.TextAfter("key space\nwait 300\n")), genericHeading)
        << "read " << read;
    EXPECT_EQ(ReadFile(folder / "mira.dat"), before);
    expectStopToCredits("read " + std::to_string(read));
    lineStart = delivered.find('\n', lineStart) + 1;
  }
  fs::remove(folder / "mira.dat");
  EXPECT_EQ(DialogHeading(mira.TextAfter("key space\nwait 300\n")), notFoundHeading);
  WriteFile(folder / "mira.dat", delivered);
  EXPECT_EQ(DialogHeading(mira.TextAfter("fail close 72\n" + clickFirst)), diskMediaHeading);
  expectStopToCredits("close");

  // The save on leaving the rules screen: at its opening, its first line, its closing.
  const struct {
    const char* fault;
    std::string heading;
  } saves[] = {{"fail open 70\n", writeProtectedHeading},
               {"fail write 61\n", diskFullHeading},
               {"fail close 72\n", diskMediaHeading}};
  ASSERT_EQ(MenuHeading(mira.TextAfter("key space\nwait 500\n")), menuHeading);
  for (const auto& save : saves) {
    EXPECT_EQ(DialogHeading(mira.TextAfter(toRules + catDelayUp + save.fault + leaveRules)),
              save.heading);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), delivered);
    expectStopToCredits(save.fault);
    EXPECT_EQ(ReadFile(folder / "mira.dat"), delivered);
    ASSERT_EQ(MenuHeading(mira.TextAfter("key space\nwait 500\n")), menuHeading);
  }
  EXPECT_EQ(mira.End(), 0);
}

// "NYAN.PAT" gone or cut before a restart: the credits' cat is an empty or short block, which
// PutImage refuses. Putting the file back does not help a retry (the table is loaded already);
// the next restart does.
TEST(Faults, ACatPictureFileGoneOrCutAtARestartShowsTheGenericDialogUntilTheNextRestart) {
  const std::string cat = Delivered("NYAN.PAT");
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut to 2 bytes" : "gone");
    DataFolder folder;
    LiveSession mira(folder.Path());
    ASSERT_EQ(MenuHeading(mira.TextAfter(toMenu)), menuHeading);
    if (cut) {
      WriteFile(folder / "NYAN.PAT", cat.substr(0, 2));
    } else {
      fs::remove(folder / "NYAN.PAT");
    }
    EXPECT_EQ(DialogHeading(mira.TextAfter(stopKey)), stopHeading);
    EXPECT_EQ(DialogHeading(mira.TextAfter(clickSecond)), genericHeading);
    EXPECT_EQ(fs::exists(folder / "NYAN.PAT"),
              cut);  // a missing one reads as empty and is not made
    if (cut) {
      EXPECT_EQ(ReadFile(folder / "NYAN.PAT"), cat.substr(0, 2));
    }
    WriteFile(folder / "NYAN.PAT", cat);
    EXPECT_EQ(DialogHeading(mira.TextAfter(clickFirst)), genericHeading);
    EXPECT_EQ(DialogHeading(mira.TextAfter(stopKey)), stopHeading);
    EXPECT_EQ(CreditsPrompt(mira.TextAfter(clickSecond)), creditsPrompt);
    EXPECT_EQ(MenuHeading(mira.TextAfter("key space\nwait 500\n")), menuHeading);
    EXPECT_EQ(ReadFile(folder / "NYAN.PAT"), cat);
    EXPECT_EQ(mira.End(), 0);
  }
}

// Cut, missing and huge picture files at start: each fails where its first empty or short
// block is put, with the generic heading, or loads as usual.
TEST(Faults, CutMissingAndHugePictureFilesFailWhereTheirBlockIsPut) {
  const std::string cat = Delivered("NYAN.PAT"), digits = Delivered("NUM1TO9.PAT");
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;  // none: the file is missing
    bool missing;
    std::string script;  // ends with the dump that is checked
    Seen seen;
  };
  const std::string hugeCat = cat + std::string(10u << 20, '\xFF');
  const Case cases[] = {
      {"cat cut to 2 bytes", "NYAN.PAT", cat.substr(0, 2), false, "wait 300\ntext seen.txt\n",
       Seen::dialog},
      // Pose 1 whole, pose 2 only its width: the cat rests, then its turn fails.
      {"cat cut inside pose 2 (resting)", "NYAN.PAT", cat.substr(0, 1394), false,
       "wait 300\ntext seen.txt\n", Seen::credits},
      {"cat cut inside pose 2 (turning)", "NYAN.PAT", cat.substr(0, 1394), false,
       "wait 3000\ntext seen.txt\n", Seen::dialog},
      {"cat 10 MB long", "NYAN.PAT", hugeCat, false, "wait 3000\ntext seen.txt\n", Seen::credits},
      // The digits fail only when a game draws its first block.
      {"digits missing (menu)", "NUM1TO9.PAT", "", true, toMenu + "text seen.txt\n", Seen::menu},
      {"digits missing (game)", "NUM1TO9.PAT", "", true, toMenu + toGame + "text seen.txt\n",
       Seen::dialog},
      {"digits cut to 3 bytes", "NUM1TO9.PAT", digits.substr(0, 3), false,
       toMenu + toGame + "text seen.txt\n", Seen::dialog},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataFolder folder;
    if (c.missing) {
      fs::remove(folder / c.file);
    } else {
      WriteFile(folder / c.file, c.bytes);
    }
    auto result = RunMira(c.script + "end\n", folder.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    auto seen = ReadTextRows(folder / "seen.txt");
    switch (c.seen) {
      case Seen::dialog: EXPECT_EQ(DialogHeading(seen), genericHeading); break;
      case Seen::credits: EXPECT_EQ(CreditsPrompt(seen), creditsPrompt); break;
      case Seen::menu: EXPECT_EQ(MenuHeading(seen), menuHeading); break;
    }
    EXPECT_EQ(ReadFile(folder / c.file), c.bytes);  // a missing one is there now, empty
  }
}

}  // namespace
