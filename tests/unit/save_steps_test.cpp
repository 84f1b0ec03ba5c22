// The steps every file the program writes takes to the disk, seen through a recording fake of the
// system calls: the content written and synced before the rename that names it, the folder
// synced after, so that a power cut at any moment leaves the old file or the new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/data_folder.h"
#include "host/settings_file.h"
#include "temporary_data_folder.h"
#include "tests/support/recorded_calls.h"

namespace {

namespace fs = std::filesystem;

using SaveStepsTest = TemporaryDataFolder;

// Each case runs in two stages: setUp prepares the folder unrecorded, then save runs under the
// recorder, whose list must match exactly, order included. Temporary names vary, so the expected
// steps have * in that place.
TEST_F(SaveStepsTest, EveryFileIsSyncedBeforeItsRenameAndItsFolderAfter) {
  const struct {
    const char* what;
    std::function<void()> setUp;
    std::function<void()> save;
    std::vector<std::string> steps;
  } cases[] = {
      {"mira.dat",
       [&] { WriteBytes("mira.dat", "old\r\n"); },
       [] {
         OpenFile("mira.dat", FileMode::writeText);
         WriteTextLine("new");
         CloseFile();
       },
       {"write .mira.dat.new-*", "sync .mira.dat.new-*", "rename .mira.dat.new-* mira.dat",
        "sync ."}},
      {"mira.dat with a second name, written in place under its journal",
       [&] {
         // Renaming a new file over mira.dat would part it from copy.dat, which would keep the old
         // content. So the bytes go into the existing file, and the journal is synced, with its
         // folder, before the first of them is overwritten and unlinked only after mira.dat is
         // synced.
         WriteBytes("mira.dat", "old\r\n");
         fs::create_hard_link(PathOf("mira.dat"), PathOf("copy.dat"));
       },
       [] {
         OpenFile("mira.dat", FileMode::writeText);
         WriteTextLine("new");
         CloseFile();
       },
       {"write .mira.dat.new-*", "sync .mira.dat.new-*", "rename .mira.dat.new-* .mira.dat.links",
        "sync .", "write mira.dat", "truncate mira.dat", "sync mira.dat",
        "unlink .mira.dat.links"}},
      {"the settings file, in a folder of its own made for it",
       [&] { fs::create_directory(PathOf("config")); },
       [&] {
         // Only config exists beforehand. The new mira folder is an entry in config, so config is
         // synced before anything is written inside mira.
         host::SettingsFile(PathOf("config/mira/settings")).Set({{"sound", "off"}});
       },
       {"mkdir config/mira", "sync config", "write config/mira/.settings.new-*",
        "sync config/mira/.settings.new-*",
        "rename config/mira/.settings.new-* config/mira/settings", "sync config/mira"}},
      {"the first fill of the per-user folder",
       [&] {
         fs::create_directory(PathOf("home"));
         fs::create_directory(PathOf("delivered"));
         WriteBytes("delivered/mira.dat", "delivered\r\n");
       },
       [&] {
         host::ChooseDataFolder({
             .givenFolder = std::nullopt,
             .workingDirectory = PathOf("home"),
             .environment = [&](const std::string& name) -> std::optional<std::string> {
               // With HOME as the one variable set, the choice falls on .local/share/mira below
               // it. The folder is filled under a temporary name and renamed last, so a
               // half-filled one never bears the final name.
               if (name == "HOME") return PathOf("home").string();
               return std::nullopt;
             },
             .deliveredFolder = PathOf("delivered"),
         });
       },
       {"mkdir home/.local", "sync home", "mkdir home/.local/share", "sync home/.local",
        "mkdir home/.local/share/.mira.new-*",
        "write home/.local/share/.mira.new-*/.mira.dat.new-*",
        "sync home/.local/share/.mira.new-*/.mira.dat.new-*",
        "rename home/.local/share/.mira.new-*/.mira.dat.new-* home/.local/share/.mira.new-*/mira.dat",
        "sync home/.local/share/.mira.new-*",
        "rename home/.local/share/.mira.new-* home/.local/share/mira", "sync home/.local/share"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one folder, and a mira.dat or home left by an earlier case would change the
    // steps of the next.
    for (const fs::path& entry : fs::directory_iterator(folder)) fs::remove_all(entry);
    c.setUp();
    // Made after setUp, so that the preparing writes are not among the steps.
    recorded::RecordedCalls calls(folder);
    c.save();
    EXPECT_EQ(calls.Steps(), c.steps);
  }
  EXPECT_TRUE(reported.empty());
}

}  // namespace
