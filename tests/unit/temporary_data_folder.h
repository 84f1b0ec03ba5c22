// Test fixture: a fresh data folder per test, a recording failure handler, clean-up afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/failure.h"
#include "device/files.h"

// Thrown by the test's failure handler to leave the failing operation, as "stop" would.
struct FailureStopped {
  int16_t code;
};

class TemporaryDataFolder : public ::testing::Test {
 protected:
  // Every reported code, in order.
  static inline std::vector<int16_t> reported;
  // What the handler does after recording: return (retry) or throw. Unset: throw FailureStopped.
  static inline std::function<void(int16_t)> onFailure;

  static void RecordingHandler(int16_t code) {
    reported.push_back(code);
    if (!onFailure) throw FailureStopped{code};
    onFailure(code);
  }

  void SetUp() override {
    char pattern[] = "/tmp/mira-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    previousFolder = device::DataDirectory();
    device::SetDataDirectory(folder);
    reported.clear();
    onFailure = nullptr;
    InstallFailureHandler(RecordingHandler);
  }

  void TearDown() override {
    device::AbandonOpenFile();
    device::ClearFileFaults();
    RemoveFailureHandler();
    onFailure = nullptr;
    device::SetDataDirectory(previousFolder);
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path PathOf(const std::string& name) const { return folder / name; }

  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }

  std::string ReadBytes(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Every name in the folder, hidden ones included (a temporary file left behind shows here).
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
  }

  std::filesystem::path folder;

 private:
  std::filesystem::path previousFolder;
};
