// Saving a data file whole: through its links, with its mode and owner, never half written.
#include "device/file_saving.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "device/failure.h"
#include "device/file_access.h"
#include "device/file_system.h"

namespace device {
namespace {

unsigned temporaryCounter = 0;

std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".new-";
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  return target.parent_path().empty() ? "." : target.parent_path();
}

void LockWaiting(int fd, int how) {
  while (::flock(fd, how) != 0 && errno == EINTR) {
  }
}

// Waits for the saves of the other runs into the target's folder. The lock is the folder's, not
// the target's: a save renames a new file over the target, and the target itself is locked by
// a save in place and by readers. A folder that cannot be opened (no read permission) is not
// locked, and its saves go on one after the other as they come.
void LockFolder(PendingSave& save) {
  if (save.folderLock >= 0) return;
  save.folderLock = ::open(FolderOf(save.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (save.folderLock >= 0) LockWaiting(save.folderLock, LOCK_EX);
}

void UnlockFolder(PendingSave& save) {
  if (save.folderLock >= 0) ::close(save.folderLock);
  save.folderLock = -1;
}

// Removes the temporary files of the target that a save killed half way left behind, so they do
// not pile up. A save holds a lock on its temporary file from its making to its end, and the
// kernel lets the lock go with the process: a temporary file nobody holds is a dead save's, in
// whatever process namespace or page it ran.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const std::filesystem::path folder = FolderOf(target);
  file_system::ListFolder(folder, [&](const std::string& name) {
    if (!name.starts_with(prefix)) return;
    const std::filesystem::path path = folder / name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev) {
      ::unlink(path.c_str());
    }
    ::close(fd);
  });
}

// A new, hidden file beside the target, locked, with the old file's owner, group and mode.
int16_t CreateTemporary(PendingSave& save) {
  for (;;) {
    std::filesystem::path temporary =
        save.target.parent_path() / (TemporaryPrefix(save.target) + std::to_string(::getpid()) +
                                     "-" + std::to_string(temporaryCounter++));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;  // another save's, live or dead
    if (fd < 0) return LastErrorCode();
    LockWaiting(fd, LOCK_EX);
    struct stat own;
    if (::fstat(fd, &own) != 0 || own.st_nlink == 0) {  // taken for a dead save's before the lock
      ::close(fd);
      continue;
    }
    struct stat old;
    if (::stat(save.target.c_str(), &old) == 0) {
      // Ownership first: a change of owner clears the set-id bits that the mode then restores.
      // Only root may give a file away; for anyone else the file stays theirs.
      if (old.st_uid != own.st_uid || old.st_gid != own.st_gid)
        (void)!::fchown(fd, old.st_uid, old.st_gid);
      ::fchmod(fd, old.st_mode & 07777);
    }
    save.fd = fd;
    save.temporary = std::move(temporary);
    return 0;
  }
}

int16_t WriteAll(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return LastErrorCode();
    bytes.remove_prefix(static_cast<std::size_t>(put));
    at += put;
  }
  return 0;
}

// Makes a rename or an unlink durable. Only an I/O error counts: a folder that cannot be opened
// (no read permission) or synced (some file systems) holds the new file all the same.
int16_t SyncFolder(const std::filesystem::path& target) {
  int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int16_t code = ::fsync(fd) != 0 && errno == EIO ? failure::deviceIo : 0;
  ::close(fd);
  return code;
}

// A write-protected target is refused, although the rename would replace it: at the opening, and
// again at the commit, since it may have been protected in between. So is one that is no file.
int16_t RefuseTarget(const std::filesystem::path& target) {
  struct stat existing;
  if (::stat(target.c_str(), &existing) != 0) return 0;
  if (!S_ISREG(existing.st_mode)) return failure::badFileName;
  if (::access(target.c_str(), W_OK) != 0) return LastErrorCode();
  return 0;
}

bool HasOtherNames(const std::filesystem::path& target) {
  struct stat existing;
  return ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
         existing.st_nlink > 1;
}

// The complete temporary file becomes the journal, then the target is overwritten and cut to
// length, all under the target's exclusive lock (readers take it shared). A save killed in
// between leaves the journal, which readers then take for the content.
int16_t WriteInPlace(PendingSave& save, std::string_view content) {
  int target = -1;
  if (int16_t code = OpenRegularFile(save.target, O_WRONLY, target); code != 0) return code;
  LockWaiting(target, LOCK_EX);
  int16_t code = 0;
  if (::rename(save.temporary.c_str(), JournalOf(save.target).c_str()) != 0) code = LastErrorCode();
  if (code == 0) {
    save.temporary.clear();  // the journal now: it stays unless the target is whole again
    code = SyncFolder(save.target);
  }
  if (code == 0) code = WriteAll(target, content, 0);
  if (code == 0 && ::ftruncate(target, static_cast<off_t>(content.size())) != 0)
    code = LastErrorCode();
  if (code == 0 && ::fsync(target) != 0) code = LastErrorCode();
  if (code == 0 && ::unlink(JournalOf(save.target).c_str()) != 0) code = LastErrorCode();
  ::close(target);
  return code;
}

int16_t RenameOver(PendingSave& save) {
  int16_t code = RefuseTarget(save.target);
  if (code == 0 && ::rename(save.temporary.c_str(), save.target.c_str()) != 0)
    code = LastErrorCode();
  if (code != 0) return code;
  save.temporary.clear();
  ::unlink(JournalOf(save.target)
               .c_str());  // of a save in place cut short while the file had other names
  return SyncFolder(save.target);
}

}  // namespace

int16_t BeginSave(const std::filesystem::path& path, PendingSave& save) {
  save = PendingSave{};
  save.target = FollowLinks(path);
  LockFolder(save);
  int16_t code = RefuseTarget(save.target);
  if (code == 0) {
    RemoveStaleTemporaries(save.target);
    code = CreateTemporary(save);
  }
  if (code != 0) UnlockFolder(save);
  return code;
}

int16_t FinishSave(PendingSave& save, std::string_view content) {
  int16_t code = 0;
  if (save.fd < 0) {  // a retry: the lock went with the failed attempt
    LockFolder(save);
    code = CreateTemporary(save);
  }
  if (code == 0) code = WriteAll(save.fd, content, 0);
  if (code == 0 && ::fsync(save.fd) != 0) code = LastErrorCode();
  if (code == 0) code = HasOtherNames(save.target) ? WriteInPlace(save, content) : RenameOver(save);
  DropSave(save);
  return code;
}

void DropSave(PendingSave& save) {
  if (save.fd >= 0) ::close(save.fd);
  save.fd = -1;
  if (!save.temporary.empty()) ::unlink(save.temporary.c_str());
  save.temporary.clear();
  UnlockFolder(save);
}

}  // namespace device
