// The one file channel: opening, text lines, fields, fixed records, closing; errors as codes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

enum class FileMode {
  readText,   // a missing file fails with code 53
  writeText,  // the new content replaces the old file whole when the file is closed
  records,    // fixed-length records read by number; a missing file reads as an empty one
};

// Names are plain names in the data folder. Opening while a file is open fails with code 55.
void OpenFile(std::string_view name, FileMode mode, int recordLength = 0);
// The text's bytes, then CR LF.
void WriteTextLine(std::string_view text);
// The next field of a text file; past the end it fails with code 62.
std::string ReadField();
// Record n (1-based) into destination (record length bytes); bytes past the end read as zeros.
void ReadRecord(int recordNumber, std::span<uint8_t> destination);
void CloseFile();
// Never fails. A file still being written keeps its old content: only CloseFile completes a write.
void CloseAllFiles();

namespace device {

// The folder in which file names are looked up. A folder that is not writable (the delivered
// data, played from when no per-user folder can be had) refuses every write with code 70, also
// to root, so the program never changes the files it came with.
void SetDataDirectory(const std::filesystem::path& folder, bool writable = true);
const std::filesystem::path& DataDirectory();

// Where a file opened for records (a picture file, program data) that the data folder lacks is
// read from instead; empty for nowhere.
void SetRecordsFallbackDirectory(const std::filesystem::path& folder);
// The file that opening `name` for records reads: the data folder's when it is there, else the
// fallback folder's when that one is there, else the data folder's (missing).
std::filesystem::path RecordsFilePath(std::string_view name);

// The text the open file held at its opening: the file read (readText), or the file a save will
// replace (writeText), read once every other save into the folder has ended and held off until
// this one ends, so that a save can keep what they wrote. False for none: records, or a file to
// replace that is missing or cannot be read.
bool TextAtOpening(std::string& text);

// One field of a data file's text from `position` on, as ReadField reads it: blanks skipped; a
// quoted field up to the next quote, else up to a comma or CR with LF bytes dropped and trailing
// blanks cut; then blanks and one comma or CR (with its LF) are consumed. False at the end of the
// text, with the position unmoved.
bool NextTextField(std::string_view text, std::size_t& position, std::string& field);

// The whole text of a file the program keeps of its own in the data folder, read as a text file
// is opened (on the page, the copy in the browser's storage comes in first); false when it is
// missing, cannot be read or is above `largest` bytes. Never reports a failure and leaves the
// channel alone: such a file only adds to the data files, and the game goes on without it.
bool ReadOwnFile(std::string_view name, std::size_t largest, std::string& text);

// Closes an open file without finishing it: a file being written keeps its old content.
// The restart after the STOP dialog uses it.
void AbandonOpenFile();

// Abandons the open file when its scope is left early (STOP, quit, stopping from the error
// dialog), so the channel is free again; after a normal CloseFile it does nothing.
class OpenFileGuard {
 public:
  OpenFileGuard() = default;
  OpenFileGuard(const OpenFileGuard&) = delete;
  OpenFileGuard& operator=(const OpenFileGuard&) = delete;
  ~OpenFileGuard() { AbandonOpenFile(); }
};

// Session-script faults: the next `count` operations of this kind fail with `code`.
enum class FileOperation { open, read, write, close };
void InjectFileFaults(FileOperation operation, int16_t code, int count);
void ClearFileFaults();

// The channel free (an open file abandoned), no faults injected, the working directory as the
// data folder: as at start-up.
void ResetFiles();

}  // namespace device
