// Writing output files with POSIX calls, so that a short write and a failed close both count.
#include "host/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

// Writes every byte to the descriptor and closes it; empty, or why not.
std::string WriteAndClose(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::string why = n < 0 ? std::strerror(errno) : "nothing could be written";
      ::close(fd);
      return why;
    }
    done += std::size_t(n);
  }
  if (::close(fd) != 0) return std::strerror(errno);
  return {};
}

}  // namespace

std::string WriteOutputFile(const std::filesystem::path& file, std::string_view bytes) {
  // Opened without blocking, so a named pipe nobody reads is an error instead of a program that
  // hangs for good; the writes then block as usual, so a pipe with a reader gets every byte.
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return errno == ENXIO ? "a pipe that nobody reads" : std::strerror(errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return WriteAndClose(fd, bytes);
}

NewOutputFile WriteNewOutputFile(const std::filesystem::path& folder, std::string_view stem,
                                 std::string_view extension, std::string_view bytes) {
  for (int number = 1; number <= largestOutputNumber; ++number) {
    std::string name(stem);
    if (number > 1) name += "-" + std::to_string(number);
    name += extension;
    const std::filesystem::path file = folder / name;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return {file, std::strerror(errno)};
    return {file, WriteAndClose(fd, bytes)};
  }
  return {folder / (std::string(stem).append(extension)),
          "every name up to -" + std::to_string(largestOutputNumber) + " is taken"};
}

}  // namespace host
