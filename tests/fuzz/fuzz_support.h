// Shared pieces of the fuzz targets: a scratch data folder with the tests' failure recorder, and
// a property check that stops the fuzzer with a message.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "device/failure.h"
#include "device/files.h"
#include "tests/support/failure_recorder.h"

namespace fuzz {

// A property that must hold; a violation is a finding (libFuzzer keeps the input).
inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property violated: %s\n", what);
  std::abort();
}

// Every code that a device operation may report.
inline bool IsKnownCode(int16_t code) {
  switch (code) {
    case failure::badArgument:
    case failure::overflow:
    case failure::badFileNumber:
    case failure::fileNotFound:
    case failure::fileAlreadyOpen:
    case failure::deviceIo:
    case failure::fileExists:
    case failure::diskFull:
    case failure::inputPastEnd:
    case failure::badFileName:
    case failure::deviceUnavailable:
    case failure::writeProtected:
    case failure::driveNotReady:
    case failure::diskMedia: return true;
    default: return false;
  }
}

// A data folder of its own for the whole run (in memory where /dev/shm exists), with the
// failure recorder installed. Removed at exit.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? "/dev/shm"
                                     : std::filesystem::temp_directory_path();
    std::filesystem::path made = base / ("mira-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    device::SetDataDirectory(made);
    FailureRecorder::Install();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(device::DataDirectory(), ignored);
    });
    return made;
  }();
  return folder;
}

inline void WriteScratchFile(const char* name, const uint8_t* data, std::size_t size) {
  std::ofstream(ScratchFolder() / name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The channel is free again: a new opening does not fail with 55.
inline void RequireChannelFree(const char* name) {
  FailureRecorder::reported.clear();
  try {
    OpenFile(name, FileMode::readText);
    CloseFile();
  } catch (const FailureStopped&) {
  }
  Require(FailureRecorder::reported.empty(), "the file channel was left in use");
}

}  // namespace fuzz
