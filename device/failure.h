// Failure codes of the device operations and the one program-wide failure handler.
#pragma once

#include <cstdint>

// The failure codes that device operations report.
namespace failure {
inline constexpr int16_t badArgument = 5;  // cursor outside the window, image off the screen, ...
inline constexpr int16_t overflow = 6;     // a number too large for a 16-bit integer
inline constexpr int16_t badFileNumber = 52;
inline constexpr int16_t fileNotFound = 53;
inline constexpr int16_t fileAlreadyOpen = 55;  // the one file channel is in use
inline constexpr int16_t deviceIo = 57;
inline constexpr int16_t fileExists = 58;
inline constexpr int16_t diskFull = 61;
inline constexpr int16_t inputPastEnd = 62;
inline constexpr int16_t badFileName = 64;
inline constexpr int16_t deviceUnavailable = 68;  // a mouse operation without a mouse driver
inline constexpr int16_t writeProtected = 70;
inline constexpr int16_t driveNotReady = 71;
inline constexpr int16_t diskMedia = 72;
inline constexpr int16_t accessDenied = 75;  // a file that may not be read: the generic heading
}  // namespace failure

using FailureHandler = void (*)(int16_t code);

void InstallFailureHandler(FailureHandler handler);
void RemoveFailureHandler();

// A device operation that failed calls this with its code. When the handler returns, the caller
// repeats exactly the operation that failed. Without a handler the program ends (ProgramExit).
void ReportFailure(int16_t code);

// Thrown to end the program; main() catches it, shuts the back end down and returns the status.
struct ProgramExit {
  int status;
};
