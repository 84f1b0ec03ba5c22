// Real file-system faults for tests: a full disk and a write-protected file or folder, made with
// mounts where this process may mount, else inside a user namespace the test runs again in.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace realfaults {

// Opens a test that makes real faults. Where this process cannot mount but may make a user
// namespace (a plain user), runs the current test again in a child of this test program inside
// `unshare --user --map-root-user --mount`, passes its output through, records the child's
// failure or skip as this test's, and returns true: the test then returns at once. False: the
// test goes on in this process (as root, inside that namespace, or where no namespace can be made).
bool RanInsideUserNamespace();

// A tmpfs of `size` bytes ("64k") mounted on a folder, unmounted when the guard goes.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, const std::string& size);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted; }
  // Why it could not be mounted, for the skip message.
  const std::string& Why() const { return why; }

 private:
  std::filesystem::path folder;
  bool mounted = false;
  std::string why;
};

// A file or folder that may not be written until Release or the end of the guard: a read-only
// bind mount of it where this process may mount (root ignores file modes), else its mode without
// the write bits. Done only where writing it is then truly refused.
class WriteProtection {
 public:
  explicit WriteProtection(const std::filesystem::path& path);
  ~WriteProtection() { Release(); }
  WriteProtection(const WriteProtection&) = delete;
  WriteProtection& operator=(const WriteProtection&) = delete;
  bool Done() const { return way != Way::none; }
  // Why it could not be protected, for the skip message.
  const std::string& Why() const { return why; }
  void Release();

 private:
  enum class Way { none, readOnlyMount, modes };
  std::filesystem::path path;
  Way way = Way::none;
  mode_t oldMode = 0;
  std::string why;
};

}  // namespace realfaults
