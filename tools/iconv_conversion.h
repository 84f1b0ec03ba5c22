// One conversion of the host's iconv, for the glyph table's generator and the test that checks
// the table against it.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>

class IconvConversion {
 public:
  IconvConversion(const char* to, const char* from) : handle(iconv_open(to, from)) {}
  ~IconvConversion() {
    if (Opened()) iconv_close(handle);
  }
  IconvConversion(const IconvConversion&) = delete;
  IconvConversion& operator=(const IconvConversion&) = delete;

  // False when the host's iconv has no such conversion.
  bool Opened() const {
    return handle !=
           reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): iconv's error value
  }

  // The whole input converted (a character or two: at most 16 bytes out); nullopt when iconv
  // refuses any of it.
  std::optional<std::string> Convert(std::string input) {
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* inPtr = input.data();
    char* outPtr = out;
    std::size_t inLeft = input.size(), outLeft = sizeof out;
    if (iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        inLeft != 0)
      return std::nullopt;
    return std::string(out, outPtr);
  }

 private:
  iconv_t handle;
};
