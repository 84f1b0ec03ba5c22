// The tests' one failure handler: records every code reported, then retries or leaves.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "device/failure.h"

// Thrown by the recorder to leave the failing operation, as "stop the program" would.
struct FailureStopped {
  int16_t code;
};

class FailureRecorder {
 public:
  // Every reported code, in order.
  static inline std::vector<int16_t> reported;
  // What happens after recording: return (the operation retries) or throw. Unset: throw
  // FailureStopped.
  static inline std::function<void(int16_t)> onFailure;

  // Forgets what was recorded and chosen, and becomes the installed handler.
  static void Install() {
    reported.clear();
    onFailure = nullptr;
    InstallFailureHandler(Record);
  }

  static void Record(int16_t code) {
    reported.push_back(code);
    if (!onFailure) throw FailureStopped{code};
    onFailure(code);
  }
};
