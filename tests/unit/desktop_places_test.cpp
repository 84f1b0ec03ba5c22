// Where the desktop keeps the game's things: the pictures folder that user-dirs.dirs names, and the
// window title.
#include "device/backends/desktop_places.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "device/backends/desktop_title.h"
#include "device/backends/desktop_window_place.h"

namespace {

TEST(PicturesFolderIn, ReadsTheLineAsXdgUserDirDoes) {
  const std::filesystem::path home = "/home/mira";
  const struct {
    const char* userDirs;
    const char* folder;  // nullptr: none named
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/mira/Bilder"},
      {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/画像\"\n",
       "/home/mira/画像"},
      {"XDG_PICTURES_DIR=\"/srv/pictures\"", "/srv/pictures"},
      {"  XDG_PICTURES_DIR=\"$HOME/Fotos\"  # spaces around", "/home/mira/Fotos"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/mira"},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/mira/B"},
      {"#XDG_PICTURES_DIR=\"$HOME/Commented\"\n", nullptr},
      {"XDG_PICTURES_DIR=\"relative/folder\"\n", nullptr},
      {"XDG_PICTURES_DIR=$HOME/Unquoted\n", nullptr},
      {"XDG_PICTURES_DIR=\"$HOME/Unclosed\n", nullptr},
      {"XDG_PICTURES_DIRS=\"$HOME/Other\"\n", nullptr},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<std::filesystem::path> folder = device::PicturesFolderIn(c.userDirs, home);
    if (c.folder == nullptr) {
      EXPECT_FALSE(folder) << c.userDirs;
    } else {
      EXPECT_EQ(folder, std::filesystem::path(c.folder)) << c.userDirs;
    }
  }
}

// PicturesFolder() in a child process, so that a hang or a crash there fails the test instead of
// stopping it; nullopt when the child gave no answer within 20 s.
std::optional<std::string> PicturesFolderWithin20Seconds() {
  int answer[2];
  if (::pipe(answer) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    const std::string folder = device::PicturesFolder().string();
    const bool written = ::write(answer[1], folder.data(), folder.size()) == ssize_t(folder.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(answer[1]);
  std::optional<std::string> folder;
  pollfd readable{answer[0], POLLIN, 0};
  if (::poll(&readable, 1, 20'000) == 1) {
    char buffer[4096];
    const ssize_t got = ::read(answer[0], buffer, sizeof buffer);
    if (got > 0) folder.emplace(buffer, std::size_t(got));
  }
  ::close(answer[0]);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return folder;
}

// A user-dirs.dirs that is no file (a FIFO nobody writes, an endless device, a folder) is
// passed over at once, as a missing one is: the pictures go to ~/Pictures.
TEST(PicturesFolder, AUserDirsThatIsNoFileIsPassedOver) {
  char pattern[] = "/tmp/mira-places-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path home = pattern, userDirs = home / "user-dirs.dirs";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  ::unsetenv("XDG_PICTURES_DIR");
  std::ofstream(userDirs) << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(PicturesFolderWithin20Seconds(), (home / "Bilder").string());
  const struct {
    const char* what;
    bool (*make)(const std::filesystem::path&);
  } cases[] = {
      {"a FIFO", [](const std::filesystem::path& at) { return ::mkfifo(at.c_str(), 0600) == 0; }},
      {"/dev/zero",
       [](const std::filesystem::path& at) { return ::symlink("/dev/zero", at.c_str()) == 0; }},
      {"a folder", [](const std::filesystem::path& at) { return ::mkdir(at.c_str(), 0700) == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(userDirs);
    ASSERT_TRUE(c.make(userDirs));
    EXPECT_EQ(PicturesFolderWithin20Seconds(), (home / "Pictures").string());
  }
  std::filesystem::remove_all(home);
}

// The window's place is kept only when all four numbers are wholly numbers and make a place: a
// size below one pixel, a corner beyond a million pixels, a number with anything after it, and
// the window opens where the desktop puts it.
TEST(KeptWindowPlace, IsAllFourNumbersOrNone) {
  char pattern[] = "/tmp/mira-place-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::filesystem::path file = std::filesystem::path(pattern) / "settings";
  const struct {
    const char* settings;
    std::optional<SDL_Rect> place;
  } cases[] = {
      {"window-x=10\nwindow-y=-20\nwindow-width=1280\nwindow-height=800\n",
       SDL_Rect{10, -20, 1280, 800}},
      {"window-x=10\nwindow-y=20\nwindow-width=1\nwindow-height=1\n", SDL_Rect{10, 20, 1, 1}},
      {"window-x=10\nwindow-y=20\nwindow-width=2x\nwindow-height=800\n", {}},
      {"window-x=10\nwindow-y=20\nwindow-width=1280\n", {}},
      {"window-x=10\nwindow-y=20\nwindow-width=0\nwindow-height=800\n", {}},
      {"window-x=10\nwindow-y=20\nwindow-width=1280\nwindow-height=-800\n", {}},
      {"window-x=2147483647\nwindow-y=20\nwindow-width=1280\nwindow-height=800\n", {}},
      {"window-x=10\nwindow-y=-1000001\nwindow-width=1280\nwindow-height=800\n", {}},
      {"window-x=10\nwindow-y=20\nwindow-width=1000001\nwindow-height=800\n", {}},
      {"window-x=1e3\nwindow-y=20\nwindow-width=1280\nwindow-height=800\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    std::ofstream(file, std::ios::binary) << c.settings;
    const std::optional<SDL_Rect> place = device::KeptWindowPlace(host::SettingsFile(file, true));
    ASSERT_EQ(place.has_value(), c.place.has_value());
    if (place) {
      EXPECT_TRUE(place->x == c.place->x && place->y == c.place->y && place->w == c.place->w &&
                  place->h == c.place->h);
    }
  }
  std::filesystem::remove_all(pattern);
}

// The title and the sound-off mark are the ones the program gives, in its language.
TEST(WindowTitle, SaysMutedAndShowsANoteForTwoSeconds) {
  device::WindowTitle english("Mira's Numberbox Ver.2.1", "(muted)");
  english.SetMuted(true);
  EXPECT_EQ(english.Text(), "Mira's Numberbox Ver.2.1 (muted)");

  device::WindowTitle title("ミラのすうじばこ Ver.2.1", "(音なし)");
  EXPECT_EQ(title.Text(), "ミラのすうじばこ Ver.2.1");
  title.SetMuted(true);
  EXPECT_EQ(title.Text(), "ミラのすうじばこ Ver.2.1 (音なし)");
  EXPECT_FALSE(title.NextChange());
  title.ShowNote("/p/mira.png", 5'000'000);
  EXPECT_EQ(title.Text(), "ミラのすうじばこ Ver.2.1 (音なし) - /p/mira.png");
  EXPECT_EQ(title.NextChange(), 7'000'000);
  EXPECT_FALSE(title.Expire(6'999'999));
  EXPECT_TRUE(title.Expire(7'000'000));
  EXPECT_FALSE(title.Expire(8'000'000));
  EXPECT_FALSE(title.NextChange());
  title.SetMuted(false);
  EXPECT_EQ(title.Text(), "ミラのすうじばこ Ver.2.1");
}

}  // namespace
