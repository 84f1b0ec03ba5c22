// The delivered data of an installed program or a build folder, found from the executable.
#include <unistd.h>

#include <climits>
#include <string>

#include "device/data_files.h"
#include "device/file_access.h"
#include "host/data_folder.h"

namespace host {
namespace {

// The first line of a short text file; empty when it cannot be read.
std::string FirstLineOf(const std::string& file) {
  std::string text;
  if (device::ReadStartOfRegularFile(file, PATH_MAX, text) != 0) return {};
  return text.substr(0, text.find('\n'));
}

}  // namespace

// Found from the executable, never from a path compiled in: an installed prefix may be moved. A
// build folder names the source tree's data/ in a file the build writes beside the program.
std::filesystem::path DeliveredDataFolder() {
  std::string executable(PATH_MAX, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
  if (length <= 0 || std::size_t(length) >= executable.size())
    return MIRA_INSTALLED_DATA_DIR;  // no /proc
  executable.resize(std::size_t(length));
  const std::string folder = executable.substr(0, executable.rfind('/'));
  const std::string sourceData = FirstLineOf(folder + "/" MIRA_SOURCE_DATA_NOTE);
  if (!sourceData.empty() &&
      ::access((sourceData + "/" + std::string(dataFileName)).c_str(), R_OK) == 0)
    return sourceData;
  return folder.substr(0, folder.rfind('/')) +
         "/share/mira";  // from bin/, or games/ as Debian installs games
}

}  // namespace host
