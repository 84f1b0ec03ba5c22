// Test fixture: a machine as at start-up with a fresh data folder per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "device/files.h"
#include "tests/support/machine_test.h"

class TemporaryDataFolder : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    char pattern[] = "/tmp/mira-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    device::SetDataDirectory(folder);
  }

  void TearDown() override {
    MachineTest::TearDown();  // abandons an open file while its folder is still there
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
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.insert(entry.path().filename());
    return names;
  }

  std::filesystem::path folder;
};
