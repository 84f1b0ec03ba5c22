// The recording fake of the saves' system calls: POSIX's calls, each success kept as a step.
#include "tests/support/recorded_calls.h"

#include <map>
#include <optional>
#include <regex>

#include "device/system_calls.h"

namespace recorded {
namespace {

// Passes each file call on to POSIX and, when it succeeds, notes it as a line of text such as
// "sync mira.dat". The lambdas capture nothing, so they share one file-wide recording, which a
// RecordedCalls guard fills and empties again. Opening and closing add no step: they only keep the
// descriptor names that later writes, truncates and syncs are reported under.
struct Recording {
  std::filesystem::path base;
  std::map<int, std::string> openNames;  // what each descriptor opened
  std::vector<std::string> steps;
};

// Empty while no guard lives; the lambdas and both NameOf read it unchecked, so it must be filled
// whenever recordingCalls is installed.
std::optional<Recording> recording;

// With base /t, "/t/a.dat.new-12-3" becomes "a.dat.new-*", so steps compare equal whatever the
// numbers. A path outside the base stays whole.
std::string NameOf(const char* path) {
  std::string name = std::filesystem::path(path).lexically_relative(recording->base).string();
  if (name.empty() || name.starts_with("..")) name = path;
  return std::regex_replace(name, std::regex(R"(\.new-[0-9]+-[0-9]+)"), ".new-*");
}

std::string NameOf(int fd) {
  const auto found = recording->openNames.find(fd);
  return found == recording->openNames.end() ? "?" : found->second;
}

// A write goes into the last step when it is another write of the same file.
void Wrote(int fd) {
  // Write, write, sync, write on one file gives three steps: write, sync, write.
  const std::string step = "write " + NameOf(fd);
  if (recording->steps.empty() || recording->steps.back() != step) recording->steps.push_back(step);
}

const device::SystemCalls recordingCalls = {
    .open =
        [](const char* path, int flags, mode_t mode) {
          const int fd = device::PosixCalls().open(path, flags, mode);
          if (fd >= 0) recording->openNames[fd] = NameOf(path);
          return fd;
        },
    .pwrite =
        [](int fd, const void* bytes, size_t size, off_t at) {
          const ssize_t put = device::PosixCalls().pwrite(fd, bytes, size, at);
          if (put >= 0) Wrote(fd);
          return put;
        },
    .ftruncate =
        [](int fd, off_t size) {
          const int result = device::PosixCalls().ftruncate(fd, size);
          if (result == 0) recording->steps.push_back("truncate " + NameOf(fd));
          return result;
        },
    .fsync =
        [](int fd) {
          const int result = device::PosixCalls().fsync(fd);
          if (result == 0) recording->steps.push_back("sync " + NameOf(fd));
          return result;
        },
    .rename =
        [](const char* from, const char* to) {
          const int result = device::PosixCalls().rename(from, to);
          // A descriptor still open on the file keeps the name it was opened by.
          if (result == 0) recording->steps.push_back("rename " + NameOf(from) + " " + NameOf(to));
          return result;
        },
    .unlink =
        [](const char* path) {
          const int result = device::PosixCalls().unlink(path);
          if (result == 0) recording->steps.push_back("unlink " + NameOf(path));
          return result;
        },
    .mkdir =
        [](const char* path, mode_t mode) {
          const int result = device::PosixCalls().mkdir(path, mode);
          if (result == 0) recording->steps.push_back("mkdir " + NameOf(path));
          return result;
        },
    .close =
        [](int fd) {
          // Forgotten even if the close fails, and before it, since a closed number may be handed
          // out again.
          recording->openNames.erase(fd);
          return device::PosixCalls().close(fd);
        },
};

}  // namespace

RecordedCalls::RecordedCalls(std::filesystem::path base) {
  // Filled before the table is installed, and emptied only after POSIX is back.
  recording.emplace(Recording{std::move(base), {}, {}});
  device::InstallSystemCalls(recordingCalls);
}

RecordedCalls::~RecordedCalls() {
  device::InstallSystemCalls(device::PosixCalls());
  recording.reset();
}

const std::vector<std::string>& RecordedCalls::Steps() const { return recording->steps; }

// Open names stay, so files still open are named correctly in later steps.
void RecordedCalls::Clear() { recording->steps.clear(); }

}  // namespace recorded
