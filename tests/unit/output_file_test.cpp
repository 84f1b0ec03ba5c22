// Tests of output files (screenshots, dumps): the whole content or a reason, and a failed file
// never removed.
#include "host/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/png_file.h"

namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mira-output-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
};

TEST_F(OutputFileTest, ReplacesWhatTheFileHeldWithExactlyTheBytes) {
  const std::string bytes("a\0b\r\n", 5);
  EXPECT_EQ(host::WriteOutputFile(dir / "out.txt", std::string(5000, 'x')), "");
  EXPECT_EQ(host::WriteOutputFile(dir / "out.txt", bytes), "");
  EXPECT_EQ(Read(dir / "out.txt"), bytes);
}

// Shots taken within one second share a stem: each gets a file of its own, and nothing there,
// not even a link, is replaced or followed.
TEST_F(OutputFileTest, ANewOutputFileNeverTakesANameInUse) {
  fs::create_symlink(dir / "target", dir / "shot-3.png");
  std::vector<std::string> names;
  for (const char* bytes : {"first", "second", "third"}) {
    const host::NewOutputFile written = host::WriteNewOutputFile(dir, "shot", ".png", bytes);
    EXPECT_EQ(written.problem, "") << bytes;
    EXPECT_EQ(Read(written.file), bytes);
    names.push_back(written.file.filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"shot.png", "shot-2.png", "shot-4.png"}));
  EXPECT_FALSE(fs::exists(dir / "target"));
  const host::NewOutputFile nowhere =
      host::WriteNewOutputFile(dir / "missing", "shot", ".png", "x");
  EXPECT_EQ(nowhere.problem, std::strerror(ENOENT));
}

// A full disk shows only when the data leaves the buffer; the link keeps /dev/full itself out of
// reach should a writer remove what it could not write.
TEST_F(OutputFileTest, AFullDeviceOrAMissingFolderGivesTheReasonAndRemovesNothing) {
  fs::create_symlink("/dev/full", dir / "full");
  EXPECT_EQ(host::WriteOutputFile(dir / "full", "0\n"), std::strerror(ENOSPC));
  EXPECT_EQ(host::WriteOutputFile(dir / "no/such/folder.txt", "0\n"), std::strerror(ENOENT));

  const std::vector<uint32_t> pixels(6, 0x123456);
  EXPECT_FALSE(png::Write(dir / "full", 3, 2, pixels));
  EXPECT_TRUE(fs::is_symlink(dir / "full")) << "the failed file was removed";
}

// A named pipe: with nobody reading it the write fails at once instead of hanging the program;
// with a reader every byte goes through.
TEST_F(OutputFileTest, APipeWithoutAReaderFailsAtOnceAndOneWithAReaderGetsEveryByte) {
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(host::WriteOutputFile(dir / "pipe", "0\n"), "a pipe that nobody reads");

  const int reader = ::open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(host::WriteOutputFile(dir / "pipe", "12 beeps\n"), "");
  char got[32] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 9);
  EXPECT_STREQ(got, "12 beeps\n");
  ::close(reader);
}

}  // namespace
