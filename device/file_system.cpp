// Plain POSIX steps on files and folders for the data folder and the saves.
#include "device/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace device::file_system {
namespace {

FileType TypeOf(mode_t mode) {
  if (S_ISREG(mode)) return FileType::regular;
  if (S_ISDIR(mode)) return FileType::folder;
  if (S_ISLNK(mode)) return FileType::link;
  return FileType::other;
}

// Writes all of `bytes`, going on after a short write; 0 or errno.
int WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// Copies everything `in` still holds to `out`; 0 or errno.
int CopyAll(int in, int out) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    if (int error = WriteAll(out, buffer, static_cast<std::size_t>(got)); error != 0) return error;
  }
}

}  // namespace

Examined Examine(const std::filesystem::path& path, bool followLinks) {
  struct stat status {};
  if ((followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) == 0) {
    return {TypeOf(status.st_mode), 0};
  }
  if (errno == ENOENT || errno == ENOTDIR) return {FileType::missing, 0};
  return {FileType::unknown, errno};
}

bool Exists(const std::filesystem::path& path) {
  const FileType type = Examine(path).type;
  return type != FileType::missing && type != FileType::unknown;
}

std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& path) {
  std::vector<char> target(256);
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < target.size())
      return std::string(target.data(), static_cast<std::size_t>(length));
    target.resize(target.size() * 2);  // it may have been cut: read it again into more room
  }
}

int MakeFolders(const std::filesystem::path& path) {
  const Examined examined = Examine(path);
  if (examined.type == FileType::folder) return 0;
  if (examined.type == FileType::unknown) return examined.error;
  if (examined.type != FileType::missing) return EEXIST;
  const std::filesystem::path parent = path.parent_path();
  if (!parent.empty() && parent != path) {
    const Examined above = Examine(parent);
    if (above.type == FileType::unknown) return above.error;
    if (above.type == FileType::missing) {
      if (int error = MakeFolders(parent); error != 0) return error;
    } else if (above.type != FileType::folder) {
      return ENOTDIR;  // a file where a folder above it should be
    }
  }
  if (::mkdir(path.c_str(), 0777) == 0) return 0;
  const int error = errno;
  return (error == EEXIST && Examine(path).type == FileType::folder) ? 0 : error;
}

void RemoveTree(const std::filesystem::path& path) {
  if (Examine(path, false).type == FileType::folder) {
    ListFolder(path, [&](const std::string& name) { RemoveTree(path / name); });
    ::rmdir(path.c_str());
  } else {
    ::unlink(path.c_str());
  }
}

bool ListFolder(const std::filesystem::path& folder,
                const std::function<void(const std::string& name)>& seen) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return false;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  for (const std::string& name : names) seen(name);  // after the listing, so `seen` may remove them
  return true;
}

int CopyFileContent(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  int error = CopyAll(in, out);
  ::close(in);
  if (::close(out) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace device::file_system
