// The one file channel on POSIX files: whole-file text reading, atomic text writing, records.
#include "device/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

#include "device/backend.h"
#include "device/failure.h"
#include "device/operation.h"

namespace {

struct Channel {
  bool open = false;
  FileMode mode = FileMode::readText;
  std::filesystem::path target;  // the file in the data folder
  int fd = -1;                   // records: the file; writeText: the temporary file
  // readText: the whole file, read at opening, and the position of the next field.
  std::string text;
  std::size_t position = 0;
  int recordLength = 0;
  // writeText: every line so far; it goes to disk in one piece when the file is closed.
  std::string content;
  std::filesystem::path temporary;
};

struct InjectedFault {
  int16_t code = 0;
  int count = 0;
};

Channel channel;
std::filesystem::path dataDirectory = ".";
bool dataDirectoryWritable = true;
std::filesystem::path recordsFallbackDirectory;
std::array<InjectedFault, 4> injectedFaults;
unsigned temporaryCounter = 0;

int16_t CodeOfErrno(int error) {
  switch (error) {
    case ENOENT: return failure::fileNotFound;
    case ENOSPC:
    case EDQUOT: return failure::diskFull;
    case EACCES:
    case EPERM:
    case EROFS: return failure::writeProtected;
    case ENAMETOOLONG:
    case ENOTDIR:
    case EISDIR: return failure::badFileName;
    case ENOMEDIUM: return failure::driveNotReady;
    case EMEDIUMTYPE:
    case EUCLEAN: return failure::diskMedia;
    default: return failure::deviceIo;  // EIO and everything else
  }
}

int16_t LastErrorCode() { return CodeOfErrno(errno); }

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Runs one step of a file operation until it succeeds: first the start of every device
// operation, then an injected fault if one is waiting, then the step itself. A failing step
// must leave everything as it found it, because the failure handler's return repeats it.
template <typename Step>
void RunStep(device::FileOperation operation, Step step) {
  for (;;) {
    device::BeginOperation();
    InjectedFault& fault = injectedFaults[static_cast<std::size_t>(operation)];
    int16_t code = 0;
    if (fault.count > 0) {
      --fault.count;
      code = fault.code;
    } else {
      code = step();
    }
    if (code == 0) return;
    ReportFailure(code);
  }
}

int16_t ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return LastErrorCode();
  text.clear();
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int16_t code = LastErrorCode();
      ::close(fd);
      return code;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return 0;
}

std::string TemporaryPrefix() { return "." + channel.target.filename().string() + ".new-"; }

// Removes the temporary files of the target that a process killed in the middle of a save left
// behind (".mira.dat.new-<pid>-<n>" whose process is gone), so they do not pile up in the data
// folder. Files of a process that still runs are its own business.
void RemoveStaleTemporaries() {
  const std::string prefix = TemporaryPrefix();
  std::error_code error;
  const std::filesystem::path folder = channel.target.parent_path().empty() ? "." : channel.target.parent_path();
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    long pid = 0;
    const auto [next, parsed] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (parsed != std::errc{} || next == rest.data() + rest.size() || *next != '-' || pid <= 0) continue;
    if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(entry->path().c_str());
  }
}

// A new, hidden file beside the target (".mira.dat.new-<pid>-<n>"), with the old file's mode.
int16_t CreateTemporary() {
  for (;;) {
    std::filesystem::path temporary = channel.target.parent_path() /
        (TemporaryPrefix() + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter++));
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;  // left behind by a process that was killed
    if (fd < 0) return LastErrorCode();
    struct stat old;
    if (::stat(channel.target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    channel.fd = fd;
    channel.temporary = std::move(temporary);
    return 0;
  }
}

void DiscardTemporary() {
  if (channel.fd >= 0) ::close(channel.fd);
  channel.fd = -1;
  if (!channel.temporary.empty()) ::unlink(channel.temporary.c_str());
  channel.temporary.clear();
}

int16_t WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return LastErrorCode();
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return 0;
}

// Makes the rename durable. Only an I/O error counts: a folder that cannot be opened (no read
// permission) or synced (some file systems) holds the new file all the same.
int16_t SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int16_t code = ::fsync(fd) != 0 && errno == EIO ? failure::deviceIo : 0;
  ::close(fd);
  return code;
}

// A write-protected target is refused, although the rename would replace it: at the opening, and
// again at the commit, since it may have been protected in between.
int16_t RefuseProtectedTarget() {
  if (::access(channel.target.c_str(), F_OK) == 0 && ::access(channel.target.c_str(), W_OK) != 0) return LastErrorCode();
  return 0;
}

// The whole content into the temporary file, on disk, then renamed over the target. Until the
// rename the old file is untouched; after a failure the temporary file is gone again.
int16_t CommitWrite() {
  int16_t code = channel.fd < 0 ? CreateTemporary() : 0;
  if (code == 0) code = WriteAll(channel.fd, channel.content);
  if (code == 0 && ::fsync(channel.fd) != 0) code = LastErrorCode();
  if (code == 0) {
    int closed = ::close(channel.fd);
    channel.fd = -1;
    if (closed != 0) code = LastErrorCode();
  }
  if (code == 0) code = RefuseProtectedTarget();
  if (code == 0 && ::rename(channel.temporary.c_str(), channel.target.c_str()) != 0) code = LastErrorCode();
  if (code != 0) {
    DiscardTemporary();
    return code;
  }
  channel.temporary.clear();
  return SyncFolder(channel.target.parent_path());
}

int16_t OpenStep(std::string_view name, FileMode mode, int recordLength) {
  if (channel.open) return failure::fileAlreadyOpen;
  if (!IsPlainName(name)) return failure::badFileName;
  if (mode == FileMode::records && recordLength <= 0) return failure::badArgument;
  channel = Channel{};
  channel.target = dataDirectory / std::filesystem::path(name);
  channel.mode = mode;
  int16_t code = 0;
  switch (mode) {
    case FileMode::readText: code = ReadWholeFile(channel.target, channel.text); break;
    case FileMode::writeText:
      code = dataDirectoryWritable ? RefuseProtectedTarget() : failure::writeProtected;
      if (code != 0) break;
      RemoveStaleTemporaries();
      code = CreateTemporary();
      break;
    case FileMode::records:
      // A missing file is not created: it reads as empty (fd -1), and no empty file is left.
      channel.target = device::RecordsFilePath(name);
      channel.fd = ::open(channel.target.c_str(), O_RDONLY | O_CLOEXEC);
      if (channel.fd < 0 && errno != ENOENT) code = LastErrorCode();
      channel.recordLength = recordLength;
      break;
  }
  if (code != 0) {
    channel = Channel{};
    return code;
  }
  channel.open = true;
  return 0;
}

// One field: blanks skipped; a quoted field up to the next quote, else up to a comma or CR with
// LF bytes dropped and trailing blanks cut; then blanks and one comma or CR (with its LF) are
// consumed. The position moves only when a field was read, so a failed read repeats exactly.
int16_t ReadFieldStep(std::string& field) {
  if (!channel.open || channel.mode != FileMode::readText) return failure::badFileNumber;
  const std::string& text = channel.text;
  std::size_t at = channel.position;
  auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  skipBlanks();
  if (at == text.size()) return failure::inputPastEnd;
  field.clear();
  if (text[at] == '"') {
    std::size_t close = text.find('"', at + 1);
    if (close == std::string::npos) close = text.size();
    field.assign(text, at + 1, close - at - 1);
    at = close == text.size() ? close : close + 1;
  } else {
    for (; at < text.size() && text[at] != ',' && text[at] != '\r'; ++at) {
      if (text[at] != '\n') field += text[at];
    }
    while (!field.empty() && field.back() == ' ') field.pop_back();
  }
  skipBlanks();
  if (at < text.size() && text[at] == ',') {
    ++at;
  } else if (at < text.size() && text[at] == '\r') {
    ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  channel.position = at;
  return 0;
}

int16_t ReadRecordStep(int recordNumber, std::span<uint8_t> destination) {
  if (!channel.open || channel.mode != FileMode::records) return failure::badFileNumber;
  if (recordNumber < 1 || destination.size() != static_cast<std::size_t>(channel.recordLength)) {
    return failure::badArgument;
  }
  off_t offset = off_t{recordNumber - 1} * channel.recordLength;
  std::size_t done = 0;
  while (channel.fd >= 0 && done < destination.size()) {
    ssize_t got = ::pread(channel.fd, destination.data() + done, destination.size() - done, offset + off_t(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return LastErrorCode();
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  std::fill(destination.begin() + static_cast<std::ptrdiff_t>(done), destination.end(), uint8_t{0});
  return 0;
}

int16_t CloseStep() {
  if (!channel.open) return 0;
  if (channel.mode == FileMode::writeText) {
    if (int16_t code = CommitWrite(); code != 0) return code;
    std::string written = channel.target.string();
    channel = Channel{};
    device::CurrentBackend().FileWritten(written);
    return 0;
  }
  if (channel.fd >= 0) ::close(channel.fd);
  channel = Channel{};
  return 0;
}

}  // namespace

void OpenFile(std::string_view name, FileMode mode, int recordLength) {
  RunStep(device::FileOperation::open, [&] { return OpenStep(name, mode, recordLength); });
}

void WriteTextLine(std::string_view text) {
  RunStep(device::FileOperation::write, [&]() -> int16_t {
    if (!channel.open || channel.mode != FileMode::writeText) return failure::badFileNumber;
    channel.content.append(text);
    channel.content.append("\r\n");
    return 0;
  });
}

std::string ReadField() {
  std::string field;
  RunStep(device::FileOperation::read, [&] { return ReadFieldStep(field); });
  return field;
}

void ReadRecord(int recordNumber, std::span<uint8_t> destination) {
  RunStep(device::FileOperation::read, [&] { return ReadRecordStep(recordNumber, destination); });
}

void CloseFile() { RunStep(device::FileOperation::close, CloseStep); }

void CloseAllFiles() {
  device::BeginOperation();
  device::AbandonOpenFile();
}

namespace device {

void SetDataDirectory(const std::filesystem::path& folder, bool writable) {
  dataDirectory = folder;
  dataDirectoryWritable = writable;
}

void SetRecordsFallbackDirectory(const std::filesystem::path& folder) { recordsFallbackDirectory = folder; }

std::filesystem::path RecordsFilePath(std::string_view name) {
  const std::filesystem::path own = dataDirectory / std::filesystem::path(name);
  if (recordsFallbackDirectory.empty()) return own;
  std::error_code error;
  if (std::filesystem::exists(own, error) || error) return own;
  const std::filesystem::path fallback = recordsFallbackDirectory / std::filesystem::path(name);
  return std::filesystem::exists(fallback, error) ? fallback : own;
}

const std::filesystem::path& DataDirectory() { return dataDirectory; }

void AbandonOpenFile() {
  if (!channel.open) return;
  if (channel.mode == FileMode::writeText) {
    DiscardTemporary();
  } else if (channel.fd >= 0) {
    ::close(channel.fd);
  }
  channel = Channel{};
}

void InjectFileFaults(FileOperation operation, int16_t code, int count) {
  injectedFaults[static_cast<std::size_t>(operation)] = {code, count};
}

void ClearFileFaults() { injectedFaults = {}; }

void ResetFiles() {
  AbandonOpenFile();
  ClearFileFaults();
  dataDirectory = ".";
  dataDirectoryWritable = true;
  recordsFallbackDirectory.clear();
  temporaryCounter = 0;
}

}  // namespace device
