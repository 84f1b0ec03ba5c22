// Where the desktop keeps the game's things: the pictures folder that user-dirs.dirs names, and the
// window title.
#include "device/backends/desktop_places.h"

#include <gtest/gtest.h>

#include "device/backends/desktop_title.h"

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

TEST(WindowTitle, SaysMutedAndShowsANoteForTwoSeconds) {
  device::WindowTitle title("ミラのすうじばこ Ver.2.1");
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
