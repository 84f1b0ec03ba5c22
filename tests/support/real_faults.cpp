// Real file-system faults for tests: mount probes, the run again inside a user namespace, the
// guards.
#include "tests/support/real_faults.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace realfaults {
namespace {

// Set in the child that runs a test again inside the namespace, so that it never tries again.
constexpr const char* insideMarker = "MIRA_INSIDE_USER_NAMESPACE";

struct Probe {
  bool works = false;
  std::string why;  // when it does not
};

// Whether this process may mount: a tmpfs on a scratch folder, unmounted again at once.
const Probe& MountProbe() {
  static const Probe probe = [] {
    Probe result;
    char scratch[] = "/tmp/mira-mount-probe-XXXXXX";
    if (::mkdtemp(scratch) == nullptr)
      return Probe{false, std::string("mkdtemp: ") + std::strerror(errno)};
    result.works = ::mount("tmpfs", scratch, "tmpfs", 0, "size=4k") == 0;
    if (result.works) {
      ::umount(scratch);
    } else {
      result.why = std::string("mount: ") + std::strerror(errno);
    }
    ::rmdir(scratch);
    return result;
  }();
  return probe;
}

struct Finished {
  int status;  // the exit status, -1 when it was killed
  std::string output;
};

// Runs a program with the inside marker set and without the gtest settings that would make a
// child write this run's report files or run another shard; stdout and stderr are captured.
Finished RunCapturing(const std::vector<std::string>& arguments) {
  std::array<int, 2> ends{};
  if (::pipe(ends.data()) != 0) return {-1, std::string("pipe: ") + std::strerror(errno)};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    ::dup2(ends[1], STDERR_FILENO);
    ::close(ends[0]);
    ::close(ends[1]);
    ::setenv(insideMarker, "1", 1);
    for (const char* name :
         {"GTEST_OUTPUT", "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
      ::unsetenv(name);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    const std::string failed = "cannot run " + arguments[0] + ": " + std::strerror(errno) + "\n";
    [[maybe_unused]] ssize_t ignored = ::write(STDOUT_FILENO, failed.data(), failed.size());
    ::_exit(127);
  }
  ::close(ends[1]);
  if (child < 0) {
    ::close(ends[0]);
    return {-1, std::string("fork: ") + std::strerror(errno)};
  }
  Finished finished{-1, ""};
  std::array<char, 4096> buffer;
  for (ssize_t got; (got = ::read(ends[0], buffer.data(), buffer.size())) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    finished.output.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(ends[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
    finished.status = WEXITSTATUS(status);
  return finished;
}

const std::vector<std::string> unshare = {"unshare", "--user", "--map-root-user", "--mount"};

// Whether a user namespace with a mount namespace of its own can be made here: not in a chroot,
// where the kernel refuses them.
const Probe& UserNamespaceProbe() {
  static const Probe probe = [] {
    std::vector<std::string> arguments = unshare;
    arguments.push_back("true");
    Finished finished = RunCapturing(arguments);
    while (!finished.output.empty() && finished.output.back() == '\n') finished.output.pop_back();
    return Probe{finished.status == 0, finished.output};
  }();
  return probe;
}

bool Inside() { return std::getenv(insideMarker) != nullptr; }

std::string WhyNoMounts() {
  if (Inside()) return "cannot mount inside the user namespace: " + MountProbe().why;
  return "needs root or user namespaces (unshare --user): " + MountProbe().why + "; " +
         UserNamespaceProbe().why;
}

// The current test once more, alone, in a child inside the namespace; its result becomes this
// test's.
void RunAgainInside() {
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test.test_suite_name()) + "." + test.name();
  std::vector<std::string> arguments = unshare;
  arguments.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
  arguments.push_back("--gtest_filter=" + name);
  const Finished finished = RunCapturing(arguments);
  std::cout << "---- run again inside `unshare --user --map-root-user --mount`:\n"
            << finished.output << "----" << std::endl;
  const bool skipped = finished.output.find("[  SKIPPED ] " + name) != std::string::npos;
  const bool passed = finished.output.find("[       OK ] " + name) != std::string::npos;
  if (finished.status != 0 || !(skipped || passed)) {
    ADD_FAILURE() << "failed inside the user namespace (exit status " << finished.status
                  << "): see its output above";
  } else if (skipped) {
    GTEST_SKIP() << "skipped inside the user namespace: see its output above";
  }
}

// Mount flags that a bind mount's remount must keep: a user namespace may not clear the ones
// it inherited (nosuid, nodev and the like on /tmp).
unsigned long KeptFlags(const std::filesystem::path& path) {
  struct statvfs fs {};
  if (::statvfs(path.c_str(), &fs) != 0) return 0;
  unsigned long flags = 0;
  const std::pair<unsigned long, unsigned long> pairs[] = {
      {ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
      {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
  for (const auto& [kept, flag] : pairs)
    if ((fs.f_flag & kept) != 0) flags |= flag;
  return flags;
}

}  // namespace

bool RanInsideUserNamespace() {
  if (MountProbe().works || Inside() || !UserNamespaceProbe().works) return false;
  RunAgainInside();
  return true;
}

SmallDisk::SmallDisk(const std::filesystem::path& folder, const std::string& size)
    : folder(folder) {
  if (!MountProbe().works) {
    why = WhyNoMounts();
    return;
  }
  mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  if (!mounted) why = "mount tmpfs on " + folder.string() + ": " + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
  if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
}

WriteProtection::WriteProtection(const std::filesystem::path& path) : path(path) {
  if (MountProbe().works) {
    if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      why = "bind mount of " + path.string() + ": " + std::strerror(errno);
      return;
    }
    way = Way::readOnlyMount;
    if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | KeptFlags(path),
                nullptr) != 0) {
      why = "read-only remount of " + path.string() + ": " + std::strerror(errno);
      Release();
      return;
    }
  } else {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
      why = "stat " + path.string() + ": " + std::strerror(errno);
      return;
    }
    oldMode = status.st_mode & 07777;
    if (::chmod(path.c_str(), oldMode & ~mode_t{0222}) != 0) {
      why = "chmod " + path.string() + ": " + std::strerror(errno);
      return;
    }
    way = Way::modes;
  }
  if (::access(path.c_str(), W_OK) == 0) {
    why = path.string() + " is still writable (root ignores file modes); " + WhyNoMounts();
    Release();
  }
}

void WriteProtection::Release() {
  if (way == Way::readOnlyMount) ::umount2(path.c_str(), MNT_DETACH);
  if (way == Way::modes) ::chmod(path.c_str(), oldMode);
  way = Way::none;
}

}  // namespace realfaults
