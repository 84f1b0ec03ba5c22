// Tests of the plain POSIX file steps where a mistake would cost the player's files: removing a
// folder never follows a link out of it, links are read whole, a file in the way of a folder is
// an error, and a copy is the whole content with the usual mode.
#include "device/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "temporary_data_folder.h"

namespace {

namespace fs = std::filesystem;
using device::file_system::FileType;

class FileSystemTest : public TemporaryDataFolder {};

TEST_F(FileSystemTest, RemovingAFolderRemovesItsLinksButNotWhatTheyPointTo) {
  fs::create_directories(PathOf("keep/inner"));
  WriteBytes("keep/inner/mira.dat", "the player's ranking");
  fs::create_directories(PathOf("partial/sub"));
  WriteBytes("partial/sub/file", "x");
  fs::create_directory_symlink(PathOf("keep"), PathOf("partial/to-folder"));
  fs::create_symlink(PathOf("keep/inner/mira.dat"), PathOf("partial/sub/to-file"));

  device::file_system::RemoveTree(PathOf("partial"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(PathOf("partial"))));
  EXPECT_EQ(ReadBytes("keep/inner/mira.dat"), "the player's ranking");
}

TEST_F(FileSystemTest, WhatIsThereThroughLinksOrNot) {
  WriteBytes("file", "x");
  fs::create_symlink(PathOf("file"), PathOf("link"));
  fs::create_symlink(PathOf("nowhere"), PathOf("dangling"));
  struct Case {
    const char* name;
    bool followLinks;
    FileType type;
  };
  const Case cases[] = {
      {"file", true, FileType::regular},   {"link", true, FileType::regular},
      {"link", false, FileType::link},     {"dangling", true, FileType::missing},
      {"dangling", false, FileType::link}, {"file/below", true, FileType::missing},
      {"", true, FileType::folder},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.followLinks ? " followed" : " not followed"));
    EXPECT_EQ(device::file_system::Examine(PathOf(c.name), c.followLinks).type, c.type);
  }
}

TEST_F(FileSystemTest, ALongLinkIsReadWhole) {
  const std::string target = "/" + std::string(700, 'a') + "/mira.dat";
  fs::create_symlink(target, PathOf("link"));
  EXPECT_EQ(device::file_system::LinkTarget(PathOf("link")), fs::path(target));
  WriteBytes("file", "x");
  EXPECT_EQ(device::file_system::LinkTarget(PathOf("file")), std::nullopt);
}

TEST_F(FileSystemTest, FoldersAreMadeDownToTheLastUnlessAFileIsInTheWay) {
  EXPECT_EQ(device::file_system::MakeFolders(PathOf("a/b/c")), 0);
  EXPECT_TRUE(fs::is_directory(PathOf("a/b/c")));
  EXPECT_EQ(device::file_system::MakeFolders(PathOf("a/b")), 0);  // there already
  WriteBytes("a/file", "x");
  EXPECT_EQ(device::file_system::MakeFolders(PathOf("a/file")), EEXIST);
  EXPECT_EQ(device::file_system::MakeFolders(PathOf("a/file/d")), ENOTDIR);
  EXPECT_EQ(ReadBytes("a/file"), "x");
}

TEST_F(FileSystemTest, ACopyIsTheWholeContentWithTheUsualModeOverAnyOldFile) {
  std::string content;
  for (int i = 0; i < 20000; ++i)
    content += static_cast<char>(i * 7);  // more than one read's buffer
  WriteBytes("from", content);
  ::chmod(PathOf("from").c_str(), 0444);
  WriteBytes("to", std::string(30000, 'o'));
  EXPECT_EQ(device::file_system::CopyFileContent(PathOf("from"), PathOf("to")), 0);
  EXPECT_EQ(ReadBytes("to"), content);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat made {};
  EXPECT_EQ(device::file_system::CopyFileContent(PathOf("from"), PathOf("new")), 0);
  ASSERT_EQ(::stat(PathOf("new").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0666 & ~mask);
  EXPECT_EQ(device::file_system::CopyFileContent(PathOf("missing"), PathOf("other")), ENOENT);
  EXPECT_FALSE(fs::exists(PathOf("other")));
}

TEST_F(FileSystemTest, AListingNamesEveryEntryButTheDotsAndLetsThemBeRemoved) {
  for (const char* name : {"a", ".hidden", "b"}) WriteBytes(name, "x");
  std::set<std::string> seen;
  EXPECT_TRUE(device::file_system::ListFolder(folder, [&](const std::string& name) {
    seen.insert(name);
    fs::remove(PathOf(name));
  }));
  EXPECT_EQ(seen, (std::set<std::string>{"a", ".hidden", "b"}));
  EXPECT_TRUE(Names().empty());
  EXPECT_FALSE(device::file_system::ListFolder(PathOf("missing"), [](const std::string&) {}));
}

}  // namespace
