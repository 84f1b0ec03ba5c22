// Test fixture for anything that runs on the machine: a machine and a program as at start-up on
// the scripted back end, the failure recorder installed, and everything reset again afterwards.
#pragma once

#include <gtest/gtest.h>

#include "device/backend.h"
#include "device/machine.h"
#include "shell/program_reset.h"
#include "tests/support/failure_recorder.h"
#include "tests/support/scripted_backend.h"

class MachineTest : public ::testing::Test, protected FailureRecorder {
 protected:
  void SetUp() override {
    device::ResetMachine();
    ResetProgram();
    backend = ScriptedBackend{};
    device::InstallBackend(&backend);
    FailureRecorder::Install();
  }
  void TearDown() override {
    device::ResetMachine();
    ResetProgram();
    onFailure = nullptr;
  }

  ScriptedBackend backend;
};
