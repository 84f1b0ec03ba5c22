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

}  // namespace host
