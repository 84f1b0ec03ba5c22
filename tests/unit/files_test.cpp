// Tests of the file channel: the field reader, records, atomic writing, failures and retries.
#include "device/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "device/save_journal.h"
#include "temporary_data_folder.h"
#include "tests/support/real_faults.h"

namespace {

using std::string_literals::operator""s;

class FilesTest : public TemporaryDataFolder {
 protected:
  // Every field of a file, until the read past the end (which must fail with 62).
  std::vector<std::string> AllFields() {
    std::vector<std::string> fields;
    OpenFile("t.txt", FileMode::readText);
    try {
      for (;;) fields.push_back(ReadField());
    } catch (const FailureStopped& stopped) {
      EXPECT_EQ(stopped.code, failure::inputPastEnd);
    }
    CloseFile();
    return fields;
  }

  void WriteLines(const std::vector<std::string>& lines) {
    OpenFile("mira.dat", FileMode::writeText);
    for (const std::string& line : lines) WriteTextLine(line);
    CloseFile();
  }
};

TEST_F(FilesTest, FieldReaderSplitsAsDefined) {
  struct Case {
    std::string bytes;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"  abc  \r\n", {"abc"}},
      {" 1000 \r\n 5 \r\n", {"1000", "5"}},
      {"\r\n\r\n", {"", ""}},                      // empty lines are empty fields
      {"a,b\r\n", {"a", "b"}},                     // a comma ends a field
      {"a  ,  b", {"a", "b"}},                     // blanks around the comma go
      {"ab\ncd\r\n", {"abcd"}},                    // LF inside a field is dropped
      {" 1 \n 2 \n", {"1  2"}},                    // LF-only lines run into one field
      {"a\rb", {"a", "b"}},                        // CR without LF
      {"last", {"last"}},                          // no line end at the end of the file
      {"\"x, y \" , z\r\n", {"x, y ", "z"}},       // quoted: commas and blanks kept
      {"\"q\"rest\r\n", {"q", "rest"}},            // a byte after the quote starts the next field
      {"\"open to the end", {"open to the end"}},  // no closing quote
      {"\x82\xdd\x82\xe7  \r\n"s, {"\x82\xdd\x82\xe7"s}},
      {"   ", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    WriteBytes("t.txt", c.bytes);
    EXPECT_EQ(AllFields(), c.fields);
  }
}

TEST_F(FilesTest, ReadPastEndRepeatsTheSameFailureOnRetry) {
  WriteBytes("t.txt", "a\r\n");
  int retries = 0;
  onFailure = [&](int16_t) {
    if (++retries == 3) throw FailureStopped{0};
  };
  OpenFile("t.txt", FileMode::readText);
  EXPECT_EQ(ReadField(), "a");
  EXPECT_THROW(ReadField(), FailureStopped);
  EXPECT_EQ(reported, (std::vector<int16_t>{62, 62, 62}));
}

TEST_F(FilesTest, MissingFileFailsWith53AndRetrySucceedsOnceItIsThere) {
  onFailure = [&](int16_t code) {
    if (code == failure::fileNotFound) WriteBytes("t.txt", "back\r\n");
  };
  OpenFile("t.txt", FileMode::readText);
  EXPECT_EQ(reported, (std::vector<int16_t>{53}));
  EXPECT_EQ(ReadField(), "back");
  CloseFile();
}

TEST_F(FilesTest, SecondOpenFailsWith55) {
  WriteBytes("t.txt", "x");
  OpenFile("t.txt", FileMode::readText);
  EXPECT_THROW(OpenFile("t.txt", FileMode::readText), FailureStopped);
  EXPECT_THROW(OpenFile("u.txt", FileMode::writeText), FailureStopped);
  EXPECT_EQ(reported, (std::vector<int16_t>{55, 55}));
  EXPECT_EQ(ReadField(), "x");  // the first file is still open and unharmed
}

TEST_F(FilesTest, BadNamesFailWith64) {
  const std::string names[] = {"", ".", "..", "../mira.dat", "sub/mira.dat", "a\\b", "a\0b"s};
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    for (FileMode mode : {FileMode::readText, FileMode::writeText, FileMode::records}) {
      reported.clear();
      EXPECT_THROW(OpenFile(name, mode, 8), FailureStopped);
      EXPECT_EQ(reported, (std::vector<int16_t>{64}));
    }
  }
  EXPECT_TRUE(Names().empty());
}

TEST_F(FilesTest, SystemErrorsMapToCodes) {
  std::filesystem::create_directory(PathOf("sub"));
  EXPECT_THROW(OpenFile("sub", FileMode::readText), FailureStopped);  // EISDIR
  EXPECT_THROW(OpenFile(std::string(300, 'n'), FileMode::readText),
               FailureStopped);  // ENAMETOOLONG
  EXPECT_EQ(reported, (std::vector<int16_t>{64, 64}));
}

TEST_F(FilesTest, RecordsReadByNumberWithZerosPastTheEnd) {
  WriteBytes("r.pat", "abcdefgh");
  OpenFile("r.pat", FileMode::records, 3);
  struct Case {
    int number;
    std::array<uint8_t, 3> bytes;
  };
  const Case cases[] = {{2, {'d', 'e', 'f'}},
                        {1, {'a', 'b', 'c'}},
                        {3, {'g', 'h', 0}},
                        {4, {0, 0, 0}},
                        {100, {0, 0, 0}}};
  for (const Case& c : cases) {
    std::array<uint8_t, 3> record;
    record.fill(0xEE);
    ReadRecord(c.number, record);
    EXPECT_EQ(record, c.bytes) << "record " << c.number;
  }
  CloseFile();
  EXPECT_TRUE(reported.empty());
}

// Records are read ahead in blocks: in any order, across block edges and at the short end, each
// record is the file's bytes at its place.
TEST_F(FilesTest, RecordsOfALargeFileInAnyOrder) {
  constexpr int length = 1392;  // a cat picture's slot: blocks of the read-ahead end inside records
  std::string bytes(200'000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  WriteBytes("big.pat", bytes);
  OpenFile("big.pat", FileMode::records, length);
  const int last = static_cast<int>(bytes.size() / length) + 1;  // the short one
  std::vector<int> order;
  for (int number = 1; number <= last + 1; ++number) order.push_back(number);
  for (int number : {47, 48, 2, last, 95, 1, 47}) order.push_back(number);
  for (int number : order) {
    std::array<uint8_t, length> record;
    ReadRecord(number, record);
    for (int i = 0; i < length; ++i) {
      const std::size_t at = std::size_t(number - 1) * length + i;
      const uint8_t expected = at < bytes.size() ? static_cast<uint8_t>(bytes[at]) : 0;
      if (record[i] != expected) {
        ADD_FAILURE() << "record " << number << " byte " << i;
        break;
      }
    }
  }
  CloseFile();
  EXPECT_TRUE(reported.empty());
}

TEST_F(FilesTest, MissingRecordFileReadsZerosAndIsNotCreated) {
  OpenFile("new.pat", FileMode::records, 4);
  std::array<uint8_t, 4> record = {1, 2, 3, 4};
  ReadRecord(1, record);
  CloseFile();
  EXPECT_EQ(record, (std::array<uint8_t, 4>{}));
  EXPECT_TRUE(reported.empty());
  EXPECT_FALSE(std::filesystem::exists(PathOf("new.pat")));
}

TEST_F(FilesTest, WritingReplacesTheOldFileOnlyAtClose) {
  WriteBytes("mira.dat", "old content\r\n");
  ::chmod(PathOf("mira.dat").c_str(), 0640);

  OpenFile("mira.dat", FileMode::writeText);
  WriteTextLine(" 1000 ");
  WriteTextLine("");
  EXPECT_EQ(ReadBytes("mira.dat"), "old content\r\n");
  EXPECT_TRUE(backend.written.empty());
  CloseFile();

  EXPECT_EQ(ReadBytes("mira.dat"), " 1000 \r\n\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
  EXPECT_EQ(std::filesystem::status(PathOf("mira.dat")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0640));
  EXPECT_EQ(backend.written, (std::vector<std::string>{PathOf("mira.dat").string()}));
}

// A save holds a lock on its temporary file while it runs; a temporary file nobody holds is a
// killed save's, whatever number its name carries (a process of the same number may run in
// another namespace, or this very one).
TEST_F(FilesTest, WritingRemovesTheTemporaryFilesOfKilledSavesOnly) {
  WriteBytes("mira.dat", "old\r\n");
  const std::string dead[] = {".mira.dat.new-2147483000-3", ".mira.dat.new-1-0",
                              ".mira.dat.new-" + std::to_string(::getpid()) + "-9"};
  const std::string live = ".mira.dat.new-2147483000-4";
  const std::string others[] = {".other.new-2147483000-0", "mira.dat.new-2147483000-0"};
  for (const std::string& name : dead) WriteBytes(name, "part");
  for (const std::string& name : others) WriteBytes(name, "part");
  WriteBytes(live, "part");
  const int held = ::open(PathOf(live).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  WriteLines({"new"});
  ::close(held);
  std::set<std::string> expected = {"mira.dat", live};
  expected.insert(std::begin(others), std::end(others));
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(ReadBytes("mira.dat"), "new\r\n");
}

// A mira.dat kept elsewhere through a symbolic link (a synced folder): the save writes the file
// the link leads to, beside it, and the link stays. A dangling link gets its file made.
TEST_F(FilesTest, SavingThroughASymbolicLinkWritesItsTargetAndKeepsTheLink) {
  const std::filesystem::path elsewhere = PathOf("synced");
  std::filesystem::create_directory(elsewhere);
  struct Case {
    const char* what;
    std::filesystem::path link;  // what mira.dat points to
    bool targetExists;
  };
  const Case cases[] = {
      {"relative", "synced/ranking.dat", true},
      {"absolute", elsewhere / "ranking.dat", true},
      {"a link to a link", "second-link", true},
      {"dangling", "synced/not-yet.dat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(PathOf("mira.dat"));
    std::filesystem::remove(PathOf("second-link"));
    std::filesystem::remove(elsewhere / "not-yet.dat");
    if (c.link == "second-link")
      std::filesystem::create_symlink("synced/ranking.dat", PathOf("second-link"));
    std::filesystem::create_symlink(c.link, PathOf("mira.dat"));
    if (c.targetExists) {
      std::ofstream(elsewhere / "ranking.dat", std::ios::binary) << "old\r\n";
      ::chmod((elsewhere / "ranking.dat").c_str(), 0604);
    }
    WriteLines({"new"});
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("mira.dat")));
    EXPECT_EQ(std::filesystem::read_symlink(PathOf("mira.dat")), c.link);
    EXPECT_EQ(ReadBytes("mira.dat"), "new\r\n");
    const std::filesystem::path target = std::filesystem::canonical(PathOf("mira.dat"));
    EXPECT_EQ(target.parent_path(), std::filesystem::canonical(elsewhere));
    if (c.targetExists) {
      EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all,
                std::filesystem::perms(0604));
    }
    std::set<std::string> inElsewhere;
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere))
      inElsewhere.insert(entry.path().filename());
    std::set<std::string> expected = {"ranking.dat"};  // made by the first case
    if (!c.targetExists) expected.insert("not-yet.dat");
    EXPECT_EQ(inElsewhere, expected);
    OpenFile("mira.dat", FileMode::readText);
    EXPECT_EQ(ReadField(), "new");
    CloseFile();
  }
  EXPECT_TRUE(reported.empty());
}

// A mira.dat with a second hard link: both names see the new ranking (the file is written in
// place, not replaced), and its mode stays.
TEST_F(FilesTest, SavingAHardLinkedFileKeepsEveryNameOnTheOneFile) {
  WriteBytes("mira.dat", "old content, longer than the new\r\n");
  ::chmod(PathOf("mira.dat").c_str(), 0620);
  std::filesystem::create_hard_link(PathOf("mira.dat"), PathOf("copy.dat"));
  WriteLines({"new"});
  EXPECT_TRUE(std::filesystem::equivalent(PathOf("mira.dat"), PathOf("copy.dat")));
  EXPECT_EQ(std::filesystem::hard_link_count(PathOf("mira.dat")), 2u);
  EXPECT_EQ(ReadBytes("copy.dat"), "new\r\n");
  EXPECT_EQ(std::filesystem::status(PathOf("mira.dat")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms(0620));
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat", "copy.dat"}));
}

// A save in place that was killed half way leaves its journal, which names the file it was
// written for: a load reads the journal's whole content while the file is that file as the save
// left it (untouched, or begun with the new content and the old tail after it), and the next
// save mends the file and removes the journal, whether the file still has other names or not. A
// file put back since (a backup copied over it or moved into place) is read as it is, and the
// stale journal goes.
TEST_F(FilesTest, AJournalIsReadOnlyForTheFileItWasWrittenFor) {
  const std::string journaled = "newer\r\nwhole\r\n";
  enum class After { nothing, newContentWritten, backupCopiedOver, backupMovedIn, noRecord };
  const struct {
    const char* what;
    After after;
    bool stillLinked;
    std::string expected;  // the first two fields a load reads
  } cases[] = {
      {"cut before the file was written", After::nothing, true, "newer whole"},
      {"cut before the file was written, link removed since", After::nothing, false, "newer whole"},
      {"cut before the file was cut to length", After::newContentWritten, true, "newer whole"},
      {"a backup copied over the file since", After::backupCopiedOver, true, "backup ranking"},
      {"a backup moved into place since", After::backupMovedIn, false, "backup ranking"},
      {"a journal that names no file", After::noRecord, true, "older ranking"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(PathOf("copy.dat"));
    WriteBytes("mira.dat", "older\r\nranking\r\nand a longer tail\r\n");
    struct stat before;
    ASSERT_EQ(::stat(PathOf("mira.dat").c_str(), &before), 0);
    WriteBytes(".mira.dat.links",
               c.after == After::noRecord ? journaled : device::JournalText(before, journaled));
    if (c.stillLinked) std::filesystem::create_hard_link(PathOf("mira.dat"), PathOf("copy.dat"));
    if (c.after == After::newContentWritten) {
      std::fstream file(PathOf("mira.dat"), std::ios::binary | std::ios::in | std::ios::out);
      file << journaled;
    } else if (c.after == After::backupCopiedOver) {
      WriteBytes("mira.dat", "backup\r\nranking\r\n");
    } else if (c.after == After::backupMovedIn) {
      WriteBytes("backup.dat", "backup\r\nranking\r\n");
      std::filesystem::rename(PathOf("backup.dat"), PathOf("mira.dat"));
    }
    OpenFile("mira.dat", FileMode::readText);
    const std::string first = ReadField();
    EXPECT_EQ(first + " " + ReadField(), c.expected);
    CloseFile();
    EXPECT_EQ(std::filesystem::exists(PathOf(".mira.dat.links")),
              c.expected == "newer whole");  // a stale journal is gone at once
    WriteLines({"next"});
    EXPECT_EQ(ReadBytes("mira.dat"), "next\r\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf(".mira.dat.links")));
  }
}

// Only regular files are data: a FIFO (whose open would wait for a writer for ever), a device and
// a folder fail with 64 in every mode, at once; a file too large for any data file fails with 57
// before it is read. Nothing is left behind.
TEST_F(FilesTest, OnlyRegularFilesOfSaneSizeAreOpened) {
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/zero", PathOf("zero"));
  std::filesystem::create_directory(PathOf("folder"));
  for (const char* name : {"fifo", "zero", "folder"}) {
    for (FileMode mode : {FileMode::readText, FileMode::writeText, FileMode::records}) {
      SCOPED_TRACE(std::string(name) + " mode " + std::to_string(static_cast<int>(mode)));
      reported.clear();
      EXPECT_THROW(OpenFile(name, mode, 8), FailureStopped);
      EXPECT_EQ(reported, (std::vector<int16_t>{64}));
    }
  }
  WriteBytes("huge.dat", "1\r\n");
  std::filesystem::resize_file(PathOf("huge.dat"),
                               (std::size_t{16} << 20) + 1);  // sparse: no disk used
  reported.clear();
  EXPECT_THROW(OpenFile("huge.dat", FileMode::readText), FailureStopped);
  EXPECT_EQ(reported, (std::vector<int16_t>{57}));
  std::filesystem::resize_file(PathOf("huge.dat"),
                               std::size_t{16} << 20);  // the largest that loads
  OpenFile("huge.dat", FileMode::readText);
  EXPECT_EQ(ReadField(), "1");
  CloseFile();
  EXPECT_EQ(Names(), (std::set<std::string>{"fifo", "zero", "folder", "huge.dat"}));
}

TEST_F(FilesTest, InjectedCloseFailureKeepsTheOldFileAndRetryCompletes) {
  WriteBytes("mira.dat", "old\r\n");
  device::InjectFileFaults(device::FileOperation::close, failure::diskFull, 2);
  std::vector<std::string> seenDuringFailure;
  onFailure = [&](int16_t) { seenDuringFailure.push_back(ReadBytes("mira.dat")); };
  WriteLines({"new", "lines"});
  EXPECT_EQ(reported, (std::vector<int16_t>{61, 61}));
  EXPECT_EQ(seenDuringFailure, (std::vector<std::string>{"old\r\n", "old\r\n"}));
  EXPECT_EQ(ReadBytes("mira.dat"), "new\r\nlines\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
}

TEST_F(FilesTest, InjectedFaultsFailEachKindAndRetryRunsTheStepAgain) {
  WriteBytes("t.txt", "one\r\ntwo\r\n");
  onFailure = [](int16_t) {};
  device::InjectFileFaults(device::FileOperation::open, 71, 1);
  device::InjectFileFaults(device::FileOperation::read, 72, 2);
  OpenFile("t.txt", FileMode::readText);
  EXPECT_EQ(ReadField(), "one");  // the failed reads did not move on
  EXPECT_EQ(ReadField(), "two");
  CloseFile();
  device::InjectFileFaults(device::FileOperation::write, 57, 1);
  WriteLines({"a", "b"});
  EXPECT_EQ(reported, (std::vector<int16_t>{71, 72, 72, 57}));
  EXPECT_EQ(ReadBytes("mira.dat"), "a\r\nb\r\n");  // the retried line is there once
}

TEST_F(FilesTest, AbandoningAWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  WriteBytes("mira.dat", "old\r\n");
  OpenFile("mira.dat", FileMode::writeText);
  WriteTextLine("new");
  device::AbandonOpenFile();
  EXPECT_EQ(ReadBytes("mira.dat"), "old\r\n");
  OpenFile("fresh.dat", FileMode::writeText);  // the channel is free again
  WriteTextLine("never written");
  CloseAllFiles();
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
}

TEST_F(FilesTest, StoppingAtAFailedCloseLeavesTheOldFileAndNoTemporaryFile) {
  WriteBytes("mira.dat", "old\r\n");
  device::InjectFileFaults(device::FileOperation::close, failure::writeProtected, 1);
  {
    device::OpenFileGuard guard;
    EXPECT_THROW(WriteLines({"new"}), FailureStopped);
  }
  EXPECT_EQ(ReadBytes("mira.dat"), "old\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
}

TEST_F(FilesTest, WriteProtectedFileFailsAtCloseWith70AndRetryAfterUnprotecting) {
  if (realfaults::RanInsideUserNamespace()) return;
  WriteBytes("mira.dat", "old\r\n");
  OpenFile("mira.dat", FileMode::writeText);
  WriteTextLine("new");
  realfaults::WriteProtection protection(PathOf("mira.dat"));
  if (!protection.Done()) GTEST_SKIP() << protection.Why();
  onFailure = [&](int16_t) {
    EXPECT_EQ(ReadBytes("mira.dat"), "old\r\n");
    protection.Release();
  };
  CloseFile();
  EXPECT_EQ(reported, (std::vector<int16_t>{70}));
  EXPECT_EQ(ReadBytes("mira.dat"), "new\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
}

// A player's read-only mira.dat (mode a-w) is refused at open with 70, although a rename would
// replace it. Root writes anything, so the open runs in a child that has become "nobody".
TEST_F(FilesTest, AReadOnlyFileIsRefusedAtOpenWith70) {
  WriteBytes("mira.dat", "old\r\n");
  ::chmod(folder.c_str(), 0777);
  ::chmod(PathOf("mira.dat").c_str(), 0444);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
    InstallFailureHandler([](int16_t code) { ::_exit(code); });
    OpenFile("mira.dat", FileMode::writeText);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), failure::writeProtected);
  EXPECT_EQ(ReadBytes("mira.dat"), "old\r\n");
}

// A mira.dat that may not be read is not said to be write-protected: it fails with 75 (the
// generic heading) on load, in both reading modes. Root reads anything, so a child becomes
// "nobody".
TEST_F(FilesTest, AnUnreadableFileFailsWith75NotAsWriteProtected) {
  WriteBytes("mira.dat", "old\r\n");
  ::chmod(folder.c_str(), 0777);
  ::chmod(PathOf("mira.dat").c_str(), 0222);
  for (FileMode mode : {FileMode::readText, FileMode::records}) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
      InstallFailureHandler([](int16_t code) { ::_exit(code); });
      OpenFile("mira.dat", mode, 8);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), failure::accessDenied);
  }
}

// Saved by root (through sudo) over a player's file, the file stays the player's.
TEST_F(FilesTest, SavingKeepsTheFilesOwnerAndGroupWhereItMay) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  WriteBytes("mira.dat", "old\r\n");
  ASSERT_EQ(::chown(PathOf("mira.dat").c_str(), 65534, 65533), 0);
  ::chmod(PathOf("mira.dat").c_str(), 02640);  // a set-id bit survives the change of owner too
  WriteLines({"new"});
  struct stat saved;
  ASSERT_EQ(::stat(PathOf("mira.dat").c_str(), &saved), 0);
  EXPECT_EQ(saved.st_uid, 65534u);
  EXPECT_EQ(saved.st_gid, 65533u);
  EXPECT_EQ(saved.st_mode & 07777, 02640u);
  EXPECT_EQ(ReadBytes("mira.dat"), "new\r\n");
}

TEST_F(FilesTest, WriteProtectedFolderFailsAtOpenWith70) {
  if (realfaults::RanInsideUserNamespace()) return;
  WriteBytes("mira.dat", "old\r\n");
  realfaults::WriteProtection protection(folder);
  if (!protection.Done()) GTEST_SKIP() << protection.Why();
  onFailure = [&](int16_t) { protection.Release(); };
  WriteLines({"new"});
  EXPECT_EQ(reported, (std::vector<int16_t>{70}));
  EXPECT_EQ(ReadBytes("mira.dat"), "new\r\n");
}

TEST_F(FilesTest, FullDiskFailsAtCloseWith61AndKeepsTheOldFile) {
  if (realfaults::RanInsideUserNamespace()) return;
  const std::string old = "old\r\n";
  realfaults::SmallDisk disk(folder, "64k");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  WriteBytes("mira.dat", old);
  {
    std::ofstream filler(PathOf("filler"), std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), std::streamsize(block.size()))) filler.flush();
  }
  onFailure = [&](int16_t) {
    EXPECT_EQ(ReadBytes("mira.dat"), old);
    std::filesystem::remove(PathOf("filler"));
  };
  WriteLines({std::string(8000, 'n')});
  EXPECT_EQ(reported, (std::vector<int16_t>{61}));
  EXPECT_EQ(ReadBytes("mira.dat"), std::string(8000, 'n') + "\r\n");
  EXPECT_EQ(Names(), (std::set<std::string>{"mira.dat"}));
}

}  // namespace
