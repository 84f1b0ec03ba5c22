// A recording fake of the saves' system calls (device/system_calls.h): each call goes on to
// POSIX's, and each that succeeded is kept as a step, so that a test sees what reached the disk
// and in which order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace recorded {

// While it lives, every save's calls are recorded. A step reads "write NAME", "truncate NAME",
// "sync NAME", "rename FROM TO", "unlink NAME" or "mkdir NAME"; names are relative to `base`
// ("." for base itself), and the part of a temporary name that differs from run to run is "*"
// (".mira.dat.new-*").
class RecordedCalls {
 public:
  explicit RecordedCalls(std::filesystem::path base);
  ~RecordedCalls();
  RecordedCalls(const RecordedCalls&) = delete;
  RecordedCalls& operator=(const RecordedCalls&) = delete;

  const std::vector<std::string>& Steps() const;
  void Clear();
};

}  // namespace recorded
