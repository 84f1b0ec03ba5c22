// The system calls of every save, as a table: POSIX's own, or a test's recording fake that sees
// each step (write, sync, rename, the folder's sync) and its order.
#pragma once

#include <sys/types.h>

namespace device {

struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*pwrite)(int fd, const void* bytes, size_t size, off_t at);
  int (*ftruncate)(int fd, off_t size);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*mkdir)(const char* path, mode_t mode);
  int (*close)(int fd);
};

// POSIX's calls.
const SystemCalls& PosixCalls();

// The calls the saves make: POSIX's until a test installs others.
const SystemCalls& Calls();
void InstallSystemCalls(const SystemCalls& calls);

}  // namespace device
