// The one file channel: whole-file text reading, whole-file text saving, records; fault injection.
#include "device/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "device/backend.h"
#include "device/failure.h"
#include "device/file_access.h"
#include "device/file_saving.h"
#include "device/file_system.h"
#include "device/operation.h"

namespace {

struct Channel {
  bool open = false;
  FileMode mode = FileMode::readText;
  std::filesystem::path target;  // the file in the data folder
  int fd = -1;                   // records: the file
  // records: bytes read ahead from readAheadStart on, so that one read serves many records;
  // readAheadToEnd when the file ended within them (what lies beyond reads as zeros).
  std::vector<uint8_t> readAhead;
  off_t readAheadStart = 0;
  bool readAheadToEnd = false;
  // readText: the whole file, read at opening, and the position of the next field; writeText:
  // the file it replaces, as it was at the opening, when it could be read.
  std::string text;
  bool hasText = false;
  std::size_t position = 0;
  int recordLength = 0;
  // writeText: every line so far; it goes to disk in one piece when the file is closed.
  std::string content;
  device::PendingSave save;
};

struct InjectedFault {
  int16_t code = 0;
  int count = 0;
};

// The folders the files are in: the working folder until the program names one. ResetFiles puts
// a fresh one in place.
struct Folders {
  std::filesystem::path dataDirectory = ".";
  bool dataDirectoryWritable = true;
  std::filesystem::path recordsFallbackDirectory;  // empty: none
};

Channel channel;
Folders folders;
std::array<InjectedFault, 4> injectedFaults;

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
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

int16_t OpenStep(std::string_view name, FileMode mode, int recordLength) {
  if (channel.open) return failure::fileAlreadyOpen;
  if (!IsPlainName(name)) return failure::badFileName;
  if (mode == FileMode::records && recordLength <= 0) return failure::badArgument;
  channel = Channel{};
  channel.target = folders.dataDirectory / std::filesystem::path(name);
  channel.mode = mode;
  int16_t code = 0;
  switch (mode) {
    case FileMode::readText:
      device::CurrentBackend().FileToRead(channel.target.string());
      code = device::ReadWholeFile(channel.target, channel.text);
      channel.hasText = code == 0;
      break;
    case FileMode::writeText:
      code = folders.dataDirectoryWritable
                 ? device::SaveFailureCode(device::BeginSave(channel.target, channel.save))
                 : failure::writeProtected;
      if (code == 0) {
        device::CurrentBackend().FileToReplace(channel.target.string());
        channel.hasText = device::ReadWholeFile(channel.target, channel.text) == 0;
      }
      break;
    case FileMode::records:
      // A missing file is not created: it reads as empty (no descriptor), and no empty file is
      // left.
      channel.target = device::RecordsFilePath(name);
      code = device::OpenRegularFile(channel.target, O_RDONLY, channel.fd);
      if (code == failure::fileNotFound) code = 0;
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

int16_t ReadFieldStep(std::string& field) {
  if (!channel.open || channel.mode != FileMode::readText) return failure::badFileNumber;
  // The position moves only when a field was read, so a failed read repeats exactly.
  return device::NextTextField(channel.text, channel.position, field) ? 0 : failure::inputPastEnd;
}

// Reads the file from offset on into the read-ahead buffer: at least `length` bytes, or to its end.
int16_t ReadAheadFrom(off_t offset, std::size_t length) {
  constexpr std::size_t readAheadBytes = 64 * 1024;
  channel.readAhead.resize(std::max(readAheadBytes, length));
  channel.readAheadStart = offset;
  std::size_t done = 0;
  while (done < channel.readAhead.size()) {
    ssize_t got = ::pread(channel.fd, channel.readAhead.data() + done,
                          channel.readAhead.size() - done, offset + off_t(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      channel.readAhead.clear();
      return device::LastErrorCode();
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  channel.readAheadToEnd = done < channel.readAhead.size();
  channel.readAhead.resize(done);
  return 0;
}

int16_t ReadRecordStep(int recordNumber, std::span<uint8_t> destination) {
  if (!channel.open || channel.mode != FileMode::records) return failure::badFileNumber;
  if (recordNumber < 1 || destination.size() != static_cast<std::size_t>(channel.recordLength)) {
    return failure::badArgument;
  }
  const off_t offset = off_t{recordNumber - 1} * channel.recordLength;
  std::size_t done = 0;
  if (channel.fd >= 0) {
    const off_t bufferEnd = channel.readAheadStart + off_t(channel.readAhead.size());
    const bool held = offset >= channel.readAheadStart &&
                      (offset + off_t(destination.size()) <= bufferEnd || channel.readAheadToEnd);
    if (!held) {
      if (int16_t code = ReadAheadFrom(offset, destination.size()); code != 0) return code;
    }
    const off_t from = offset - channel.readAheadStart;
    done = std::min(destination.size(), static_cast<std::size_t>(std::max<off_t>(
                                            0, off_t(channel.readAhead.size()) - from)));
    std::copy_n(channel.readAhead.begin() + from, done, destination.begin());
  }
  std::fill(destination.begin() + static_cast<std::ptrdiff_t>(done), destination.end(), uint8_t{0});
  return 0;
}

// Tells the back end that a save has ended when it goes out of scope, also when the STOP key
// breaks into a store that failed.
struct SaveEnd {
  explicit SaveEnd(std::string path) : path(std::move(path)) {}
  SaveEnd(const SaveEnd&) = delete;
  SaveEnd& operator=(const SaveEnd&) = delete;
  ~SaveEnd() { device::CurrentBackend().SaveEnded(path); }
  const std::string path;
};

int16_t CloseStep() {
  if (!channel.open) return 0;
  if (channel.mode == FileMode::writeText) {
    if (int16_t code = device::SaveFailureCode(
            device::FinishSave(channel.save, channel.content, device::largestTextFile));
        code != 0)
      return code;
    const SaveEnd end{channel.target.string()};
    channel = Channel{};
    device::CurrentBackend().FileWritten(end.path);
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

bool TextAtOpening(std::string& text) {
  if (!channel.open || !channel.hasText) return false;
  text = channel.text;
  return true;
}

bool ReadOwnFile(std::string_view name, std::size_t largest, std::string& text) {
  if (!IsPlainName(name)) return false;
  const std::filesystem::path path = folders.dataDirectory / std::filesystem::path(name);
  device::CurrentBackend().FileToRead(path.string());
  std::string read;
  if (device::ReadWholeFile(path, read) != 0 || read.size() > largest) return false;
  text = std::move(read);
  return true;
}

bool NextTextField(std::string_view text, std::size_t& position, std::string& field) {
  std::size_t at = position;
  auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  skipBlanks();
  if (at == text.size()) return false;
  field.clear();
  if (text[at] == '"') {
    std::size_t close = text.find('"', at + 1);
    if (close == std::string_view::npos) close = text.size();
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
  position = at;
  return true;
}

void SetDataDirectory(const std::filesystem::path& folder, bool writable) {
  folders.dataDirectory = folder;
  folders.dataDirectoryWritable = writable;
}

void SetRecordsFallbackDirectory(const std::filesystem::path& folder) {
  folders.recordsFallbackDirectory = folder;
}

std::filesystem::path RecordsFilePath(std::string_view name) {
  std::filesystem::path own = folders.dataDirectory / std::filesystem::path(name);
  if (folders.recordsFallbackDirectory.empty()) return own;
  // A file that cannot even be examined is the folder's own, and its open says what is wrong.
  const file_system::Examined examined = file_system::Examine(own);
  if (examined.type != file_system::FileType::missing) return own;
  std::filesystem::path fallback = folders.recordsFallbackDirectory / std::filesystem::path(name);
  return file_system::Exists(fallback) ? fallback : own;
}

const std::filesystem::path& DataDirectory() { return folders.dataDirectory; }

void AbandonOpenFile() {
  if (!channel.open) return;
  if (channel.mode == FileMode::writeText) {
    device::DropSave(channel.save);
    device::CurrentBackend().SaveEnded(channel.target.string());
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
  folders = Folders{};
}

}  // namespace device
