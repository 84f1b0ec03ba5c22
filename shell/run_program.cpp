// Running the program on the back end an entry point gives, from the command line to the exit
// status.
#include "shell/run_program.h"

#include <cstdio>
#include <string>

#include "device/data_files.h"
#include "device/failure.h"
#include "device/file_access.h"
#include "device/files.h"
#include "device/recording.h"
#include "host/last_run.h"
#include "host/settings_file.h"
#include "shell/language.h"
#include "shell/notice_texts.h"
#include "shell/shell.h"
#include "shell/watching.h"

namespace {

std::optional<Language> LanguageOfCommandLine(const Options& options) {
  return ChooseLanguage(options.lang, !options.script);
}

void RememberLanguageOfCommandLine(const Options& options) {
  if (options.lang && !options.script && !options.replay) RememberLanguage(*options.lang);
}

std::filesystem::path PicturesOfChoice(const host::DataFolderChoice& choice) {
  return choice.pictureFolder;
}

// A run is recorded when --record asks, and in memory when it would keep a failed run's
// recording: from what it begins with, before its first device operation.
void BeginRecording(const Options& options, const ProgramTarget& target, bool hasMouse) {
  if (options.replay) return;  // a replay's run is the recording's
  const std::filesystem::path lastRun =
      target.lastRunFile != nullptr && !options.script ? target.lastRunFile() : "";
  if (!options.record && lastRun.empty()) return;
  device::recording::Opening opening{.version = TitleAndVersion(),
                                     .language = std::string(LanguageCode(CurrentLanguage())),
                                     .hasMouse = hasMouse,
                                     .dataFile = std::nullopt};
  std::string bytes;
  constexpr std::size_t largestDataFile = 1 << 20;
  if (device::ReadRegularFile(device::DataDirectory() / dataFileName, largestDataFile, bytes) == 0)
    opening.dataFile = bytes;
  device::recording::Begin(opening, options.record.value_or(""), lastRun);
}

}  // namespace

ProgramTarget CommandLineTarget(std::unique_ptr<device::Backend> (*makeBackend)(const Options&)) {
  return {.language = LanguageOfCommandLine,
          .pictureFallback = PicturesOfChoice,
          .makeBackend = makeBackend,
          .keepChoices = RememberLanguageOfCommandLine,
          .printHelp = PrintHelp,
          .lastRunFile = host::LastRunFilePath};
}

int RunProgram(int argc, char** argv, const ProgramTarget& target) {
  std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return 2;
  const std::optional<Language> language = target.language(*options);
  // --help and --version answer in the run's language; with a --lang that names none, in the
  // language the run would have without it.
  if (target.printHelp != nullptr && (options->help || options->version)) {
    std::optional<Language> answering = language;
    if (!answering) {
      Options unnamed = *options;
      unnamed.lang.reset();
      answering = target.language(unnamed);
    }
    SetLanguage(answering.value_or(japanese));
    if (options->help)
      target.printHelp(options->dataDir);
    else
      std::printf("%s\n", TitleAndVersion().c_str());
    return 0;
  }
  if (!language) {
    std::string codes;
    for (Language each = 0; each < LanguageCount(); ++each)
      codes += (each == 0 ? "" : ", ") + std::string(LanguageCode(each));
    std::fprintf(stderr, "mira: --lang takes one of %s, not '%s'\n", codes.c_str(),
                 options->lang->c_str());
    return 2;
  }
  SetLanguage(*language);
  GiveNoticeTexts();
  std::optional<WatchFolder> watchFolder;
  if (!PrepareWatching(*options, watchFolder)) return 2;

  std::optional<std::filesystem::path> given;
  if (options->dataDir) {
    if (std::optional<std::string> problem = host::GivenFolderProblem(*options->dataDir)) {
      std::fprintf(stderr, "mira: --data-dir '%s' %s\n", options->dataDir->c_str(),
                   problem->c_str());
      return 2;
    }
    given = *options->dataDir;
  }
  // The folders are looked at, not yet made: the back end may still refuse the run, and a
  // refused run leaves no trace. The window's icon is read from them meanwhile.
  const auto useDataFolder = [&](const host::DataFolderChoice& choice) {
    device::SetDataDirectory(choice.folder, choice.writable);
    device::SetRecordsFallbackDirectory(target.pictureFallback(choice));
  };
  useDataFolder(host::DataFolderForThisRun(given, false));

  std::unique_ptr<device::Backend> backend = target.makeBackend(*options);
  if (!backend) return 2;

  const host::DataFolderChoice dataFolder = host::DataFolderForThisRun(given, true);
  if (!dataFolder.note.empty()) std::fprintf(stderr, "mira: %s\n", dataFolder.note.c_str());
  if (dataFolder.made)
    std::fprintf(stderr,
                 "mira: made the per-user folder %s for the rankings and the rules (%s); the "
                 "window, the beep and the language are kept in %s\n",
                 dataFolder.folder.c_str(), std::string(dataFileName).c_str(),
                 host::SettingsFilePath().c_str());
  useDataFolder(dataFolder);
  if (target.keepChoices != nullptr) target.keepChoices(*options);

  BeginRecording(*options, target, backend->HasMouse());
  device::InstallBackend(backend.get());
  int status = 0;
  try {
    MainLine();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (...) {
    device::recording::KeepLastRun();
    throw;
  }
  if (status != 0) device::recording::KeepLastRun();
  device::recording::End();
  device::InstallBackend(nullptr);
  return status;
}
