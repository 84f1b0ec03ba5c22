// The table of the system calls every save makes, POSIX's unless a test put its own in place.
#include "device/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace device {
namespace {

const SystemCalls posixCalls = {
    .open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    .pwrite = ::pwrite,
    .ftruncate = ::ftruncate,
    .fsync = ::fsync,
    .rename = std::rename,
    .unlink = ::unlink,
    .mkdir = ::mkdir,
    .close = ::close,
};

SystemCalls installed = posixCalls;

}  // namespace

const SystemCalls& PosixCalls() { return posixCalls; }

const SystemCalls& Calls() { return installed; }

void InstallSystemCalls(const SystemCalls& calls) { installed = calls; }

}  // namespace device
