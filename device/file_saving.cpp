// Saving a file whole: through its links, with its mode and owner, never half written, each step
// on the disk before the next.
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
#include "device/save_journal.h"
#include "device/system_calls.h"

namespace device {
namespace {

using file_system::FolderOf;
using file_system::TemporaryPrefix;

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
// whatever process namespace or page it ran. A link of that name is no save's and stays.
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
      Calls().unlink(path.c_str());
    }
    ::close(fd);
  });
}

// The old file's owner, group and mode; for a new file, the owner and group of its folder when
// that is another user's (root saving into a player's folder through sudo -E). Only root may give
// a file away; for anyone else the file stays theirs.
void TakeOwnerAndMode(int fd, const std::filesystem::path& target) {
  struct stat own;
  if (::fstat(fd, &own) != 0) return;
  struct stat old;
  if (::stat(target.c_str(), &old) == 0) {
    // Ownership first: a change of owner clears the set-id bits that the mode then restores.
    if (old.st_uid != own.st_uid || old.st_gid != own.st_gid)
      (void)!::fchown(fd, old.st_uid, old.st_gid);
    ::fchmod(fd, old.st_mode & 07777);
    return;
  }
  struct stat folder;
  if (::stat(FolderOf(target).c_str(), &folder) == 0 && folder.st_uid != own.st_uid)
    (void)!::fchown(fd, folder.st_uid, folder.st_gid);
}

// A new, hidden file beside the target, under a name nobody made before (O_EXCL: a file or a link
// planted under a name it might take is passed over, never opened), locked.
int CreateTemporary(PendingSave& save) {
  for (;;) {
    std::filesystem::path temporary = file_system::NextTemporaryBeside(save.target);
    int fd =
        Calls().open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;  // another save's, live or dead, or planted
    if (fd < 0) return errno;
    LockWaiting(fd, LOCK_EX);
    struct stat own;
    if (::fstat(fd, &own) != 0 || own.st_nlink == 0) {  // taken for a dead save's before the lock
      Calls().close(fd);
      continue;
    }
    TakeOwnerAndMode(fd, save.target);
    save.fd = fd;
    save.temporary = std::move(temporary);
    return 0;
  }
}

int WriteAll(int fd, std::string_view bytes) {
  off_t at = 0;
  while (!bytes.empty()) {
    ssize_t put = Calls().pwrite(fd, bytes.data(), bytes.size(), at);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(put));
    at += put;
  }
  return 0;
}

int WriteAndSync(int fd, std::string_view bytes) {
  if (int error = WriteAll(fd, bytes); error != 0) return error;
  return Calls().fsync(fd) == 0 ? 0 : errno;
}

// A write-protected target is refused, although the rename would replace it: at the opening, and
// again at the commit, since it may have been protected in between. So is one that is no file.
int RefuseTarget(const std::filesystem::path& target) {
  struct stat existing;
  if (::stat(target.c_str(), &existing) != 0) return 0;
  if (S_ISDIR(existing.st_mode)) return EISDIR;
  if (!S_ISREG(existing.st_mode)) return EINVAL;
  return ::access(target.c_str(), W_OK) == 0 ? 0 : errno;
}

bool HasOtherNames(const std::filesystem::path& target) {
  struct stat existing;
  return ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
         existing.st_nlink > 1;
}

// The journal (the content, and which file it is for) is made whole and put in place, then the
// target is overwritten and cut to length, all under the target's exclusive lock (readers take
// it shared). A save killed in between leaves the journal, which readers then take for the
// content while the file is still the one it was written for.
int WriteInPlace(PendingSave& save, std::string_view content) {
  const int target = Calls().open(save.target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (target < 0) return errno;
  LockWaiting(target, LOCK_EX);
  struct stat before;
  int error = ::fstat(target, &before) == 0 ? 0 : errno;
  if (error == 0 && !S_ISREG(before.st_mode)) error = EINVAL;
  if (error == 0) error = WriteAndSync(save.fd, JournalText(before, content));
  if (error == 0 && Calls().rename(save.temporary.c_str(), JournalOf(save.target).c_str()) != 0)
    error = errno;
  if (error == 0) {
    save.temporary.clear();  // the journal now: it stays unless the target is whole again
    error = file_system::SyncFolder(FolderOf(save.target));
  }
  if (error == 0) error = WriteAll(target, content);
  if (error == 0 && Calls().ftruncate(target, static_cast<off_t>(content.size())) != 0)
    error = errno;
  if (error == 0 && Calls().fsync(target) != 0) error = errno;
  if (error == 0 && Calls().unlink(JournalOf(save.target).c_str()) != 0) error = errno;
  Calls().close(target);
  return error;
}

int RenameOver(PendingSave& save, std::string_view content) {
  int error = WriteAndSync(save.fd, content);
  if (error == 0) error = RefuseTarget(save.target);
  if (error == 0 && Calls().rename(save.temporary.c_str(), save.target.c_str()) != 0) error = errno;
  if (error != 0) return error;
  save.temporary.clear();
  // Of a save in place cut short while the file had other names.
  Calls().unlink(JournalOf(save.target).c_str());
  return file_system::SyncFolder(FolderOf(save.target));
}

}  // namespace

int BeginSave(const std::filesystem::path& path, PendingSave& save) {
  save = PendingSave{};
  save.target = FollowLinks(path);
  LockFolder(save);
  int error = RefuseTarget(save.target);
  if (error == 0) {
    RemoveStaleTemporaries(save.target);
    error = CreateTemporary(save);
  }
  if (error != 0) UnlockFolder(save);
  return error;
}

int FinishSave(PendingSave& save, std::string_view content, std::size_t largest) {
  int error = content.size() > largest ? EFBIG : 0;
  if (error == 0 && save.fd < 0) {  // a retry: the lock went with the failed attempt
    LockFolder(save);
    error = CreateTemporary(save);
  }
  if (error == 0)
    error = HasOtherNames(save.target) ? WriteInPlace(save, content) : RenameOver(save, content);
  DropSave(save);
  return error;
}

void DropSave(PendingSave& save) {
  if (save.fd >= 0) Calls().close(save.fd);
  save.fd = -1;
  if (!save.temporary.empty()) Calls().unlink(save.temporary.c_str());
  save.temporary.clear();
  UnlockFolder(save);
}

int SaveWholeFile(const std::filesystem::path& path, std::string_view content,
                  std::size_t largest) {
  PendingSave save;
  int error = BeginSave(path, save);
  if (error == 0) error = FinishSave(save, content, largest);
  DropSave(save);
  return error;
}

int RenameDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (Calls().rename(from.c_str(), to.c_str()) != 0) return errno;
  return file_system::SyncFolder(FolderOf(to));
}

int16_t SaveFailureCode(int error) {
  if (error == 0) return 0;
  return error == EINVAL || error == EISDIR ? failure::badFileName : CodeOfErrno(error);
}

}  // namespace device
