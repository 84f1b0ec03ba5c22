// Side files of the data folder: the one reader and writer of every file, and the back end told.
#include "device/side_files.h"

#include "device/backend.h"
#include "device/file_access.h"
#include "device/file_saving.h"
#include "device/file_system.h"

namespace device {

int16_t ReadSideFile(const std::filesystem::path& path, std::size_t largest, std::string& text) {
  CurrentBackend().FileToRead(path.string());
  return ReadRegularFile(path, largest, text);
}

int SaveSideFile(const std::filesystem::path& path, std::string_view content, std::size_t largest) {
  const int error = SaveWholeFile(path, content, largest);
  if (error == 0) CurrentBackend().SideFileWritten(path.string());
  return error;
}

void RemoveSideFile(const std::filesystem::path& path) {
  if (!file_system::Exists(path)) return;
  file_system::RemoveTree(path);
  CurrentBackend().SideFileRemoved(path.string());
}

}  // namespace device
