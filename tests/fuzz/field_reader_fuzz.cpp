// Fuzz target: the field reader on arbitrary file contents.
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_support.h"

using fuzz::Require;

namespace {

// Whether `part` occurs in `text` as a subsequence starting at or after `from`; moves `from`.
bool TakeSubsequence(std::string_view text, std::size_t& from, std::string_view part) {
  for (char byte : part) {
    std::size_t at = text.find(byte, from);
    if (at == std::string_view::npos) return false;
    from = at + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::WriteScratchFile("t.txt", data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FailureRecorder::reported.clear();
  OpenFile("t.txt", FileMode::readText);
  Require(FailureRecorder::reported.empty(), "opening an existing file failed");

  const bool hasQuote = text.find('"') != std::string_view::npos;
  const bool hasLf = text.find('\n') != std::string_view::npos;
  std::size_t fields = 0, consumed = 0;
  try {
    for (;;) {
      std::string field = ReadField();
      ++fields;
      // Every field takes at least one byte of the file, so the reader always reaches the end.
      Require(fields <= size, "more fields than bytes");
      Require(TakeSubsequence(text, consumed, field),
              "a field holds bytes the file does not hold in that order");
      // Without quotes in the file no field keeps a separator or a trailing blank, and a leading
      // blank only after a dropped LF.
      if (!hasQuote) {
        Require(field.find_first_of("\r\n,") == std::string::npos,
                "an unquoted field keeps a separator");
        Require(field.empty() || field.back() != ' ', "an unquoted field keeps a trailing blank");
        Require(field.empty() || field.front() != ' ' || hasLf,
                "an unquoted field keeps a leading blank");
      }
    }
  } catch (const FailureStopped& stopped) {
    Require(stopped.code == failure::inputPastEnd, "reading past the end did not fail with 62");
  }
  // A retry repeats the failed read: it fails the same way and does not move on.
  FailureRecorder::reported.clear();
  try {
    ReadField();
  } catch (const FailureStopped&) {
  }
  Require(FailureRecorder::reported.size() == 1 &&
              FailureRecorder::reported[0] == failure::inputPastEnd,
          "the read after the end did not fail with 62");
  CloseFile();
  fuzz::RequireChannelFree("t.txt");
  return 0;
}
