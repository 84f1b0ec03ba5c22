// Fuzz target: the recording reader on arbitrary text. A recording is outside input (one comes
// with a bug report): it is read whole or refused with a message naming a line it has, and what
// it reads is written back to a recording that reads the same.
#include <sstream>
#include <string>

#include "device/backends/recording_reader.h"
#include "device/recording_format.h"
#include "tests/fuzz/fuzz_support.h"

using device::recording::Event;
using fuzz::Require;

namespace {

std::string Written(const device::recording::Recording& recording) {
  std::string text = device::recording::OpeningText(recording.opening);
  Event previous;
  for (const Event& event : recording.events) {
    text += device::recording::EventLine(event, previous);
    previous = event;
  }
  return text;
}

int LinesOf(const std::string& text) {
  int lines = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  device::recording::Recording recording;
  try {
    recording = device::recording::ReadRecording(text);
  } catch (const device::recording::BadRecordingLine& error) {
    const std::string what = error.what();
    const std::string prefix = "recording line ";
    Require(what.compare(0, prefix.size(), prefix) == 0, "a refusal that names no line");
    const int line = std::atoi(what.c_str() + prefix.size());
    Require(line >= 0 && line <= LinesOf(text), "a refusal naming a line the text lacks");
    return 0;
  }
  Require(recording.lines == LinesOf(text), "the reader counted other lines than the text has");
  int lastLine = 0;
  Event previous;
  for (const Event& event : recording.events) {
    Require(event.operation >= previous.operation && event.micros >= previous.micros,
            "an event before the one before it");
    Require(event.line > lastLine && event.line <= recording.lines,
            "an event on a line out of order");
    Require(event.kind != Event::Kind::mouse ||
                (event.x >= 0 && event.x < 640 && event.y >= 0 && event.y < 400 &&
                 event.buttons >= 0 && event.buttons <= 3),
            "a mouse answer off the screen");
    lastLine = event.line;
    previous = event;
  }

  // Written back and read again: the same opening and the same events, and the same text again.
  const std::string written = Written(recording);
  const auto reread = device::recording::ReadRecording(written);
  Require(reread.opening.version == recording.opening.version &&
              reread.opening.language == recording.opening.language &&
              reread.opening.hasMouse == recording.opening.hasMouse &&
              reread.opening.dataFile == recording.opening.dataFile,
          "the opening read back differs");
  Require(reread.events.size() == recording.events.size(), "events lost or gained written back");
  for (std::size_t i = 0; i < reread.events.size(); ++i) {
    const Event &a = recording.events[i], &b = reread.events[i];
    Require(a.kind == b.kind && a.operation == b.operation && a.micros == b.micros &&
                a.key == b.key && a.x == b.x && a.y == b.y && a.buttons == b.buttons &&
                a.check == b.check,
            "an event read back differs");
  }
  Require(Written(reread) == written, "a recording written twice differs");
  return 0;
}
