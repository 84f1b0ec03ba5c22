// Plain POSIX steps on files and folders for the data folder and the saves.
#include "device/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "device/file_access.h"
#include "device/file_saving.h"
#include "device/system_calls.h"

namespace device::file_system {
namespace {

unsigned temporaryCounter = 0;

FileType TypeOf(mode_t mode) {
  if (S_ISREG(mode)) return FileType::regular;
  if (S_ISDIR(mode)) return FileType::folder;
  if (S_ISLNK(mode)) return FileType::link;
  return FileType::other;
}

// Everything `in` still holds, up to `largest` bytes (EFBIG beyond); 0 or errno.
int ReadAll(int in, std::string& text, std::size_t largest) {
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    if (text.size() + static_cast<std::size_t>(got) > largest) return EFBIG;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// A folder just made gets the owner and group of the folder it is in, when they are not the
// maker's: only root may give it away, and for anyone else it stays theirs.
void OwnLikeParent(const std::filesystem::path& made) {
  struct stat own, parent;
  if (::stat(made.c_str(), &own) == 0 && ::stat(FolderOf(made).c_str(), &parent) == 0 &&
      own.st_uid != parent.st_uid)
    (void)!::chown(made.c_str(), parent.st_uid, parent.st_gid);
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
  if (Calls().mkdir(path.c_str(), 0777) == 0) {
    OwnLikeParent(path);
    return SyncFolder(FolderOf(path));
  }
  const int error = errno;
  return (error == EEXIST && Examine(path).type == FileType::folder) ? 0 : error;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.parent_path().empty() ? "." : path.parent_path();
}

std::string TemporaryPrefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".new-";
}

std::filesystem::path NextTemporaryBeside(const std::filesystem::path& path) {
  return FolderOf(path) / (TemporaryPrefix(path) + std::to_string(::getpid()) + "-" +
                           std::to_string(temporaryCounter++));
}

int MakeTemporaryFolderBeside(const std::filesystem::path& path, std::filesystem::path& made) {
  for (;;) {
    made = NextTemporaryBeside(path);
    if (Calls().mkdir(made.c_str(), 0777) == 0) break;
    if (errno != EEXIST) return errno;  // else another run's, live or dead
  }
  OwnLikeParent(made);
  return 0;
}

int SyncFolder(const std::filesystem::path& folder) {
  const int fd = Calls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return 0;
  const int error = Calls().fsync(fd) != 0 && errno == EIO ? EIO : 0;
  Calls().close(fd);
  return error;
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
  std::string content;
  const int error = ReadAll(in, content, largestTextFile);
  ::close(in);
  return error != 0 ? error : SaveWholeFile(to, content, largestTextFile);
}

}  // namespace device::file_system
