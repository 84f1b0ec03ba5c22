// Writing a whole output file (a screenshot, a text dump) outside the file channel, every error
// seen.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Writes the bytes to the file, replacing what it held. Empty when every byte was written and the
// file closed without error; else why not (the system's message for the open, write or close that
// failed). A file that fails is left as it is: it may be a device, never removed.
std::string WriteOutputFile(const std::filesystem::path& file, std::string_view bytes);

// Where WriteNewOutputFile put the bytes, and why not when `problem` is not empty.
struct NewOutputFile {
  std::filesystem::path file;
  std::string problem;
};
inline constexpr int largestOutputNumber = 999;

// Writes the bytes to a file that did not exist: stem + extension in the folder, else stem-2,
// stem-3 and so on (made exclusively, so two writers at once never share a name, and no file
// there is ever replaced).
NewOutputFile WriteNewOutputFile(const std::filesystem::path& folder, std::string_view stem,
                                 std::string_view extension, std::string_view bytes);

}  // namespace host
