// The desktop's trace of input and frames on stderr, in wall and program time.
#include "device/backends/desktop_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "device/clock.h"

namespace device {

const bool tracing = std::getenv("MIRA_TRACE_FRAMES") != nullptr;

void Trace(const char* what, std::optional<long> lit) {
  if (!tracing) return;
  using namespace std::chrono;
  auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch());
  std::fprintf(stderr, "mira-trace %s %lld %lld", what, static_cast<long long>(micros.count()),
               static_cast<long long>(ProgramMicros()));
  if (lit) std::fprintf(stderr, " %ld", *lit);
  std::fputc('\n', stderr);
}

}  // namespace device
