// A recording's lines: written and read back the same, and every bad line refused by its number.
#include <gtest/gtest.h>

#include "device/backends/recording_reader.h"

namespace {

using device::recording::Event;
using Kind = Event::Kind;

Event Made(Kind kind, int64_t operation, int64_t micros) {
  Event event;
  event.kind = kind;
  event.operation = operation;
  event.micros = micros;
  return event;
}

// The first event is written against a default Event, and each later one against its predecessor;
// without the update of `previous`, the steps would be counted from the wrong place.
std::string Written(const device::recording::Opening& opening, const std::vector<Event>& events) {
  std::string text = device::recording::OpeningText(opening);
  Event previous;
  for (const Event& event : events) {
    text += device::recording::EventLine(event, previous);
    previous = event;
  }
  return text;
}

device::recording::Recording Read(const std::string& text) {
  return device::recording::ReadRecording(text);
}

TEST(RecordingFormat, WhatIsWrittenReadsBackTheSame) {
  std::vector<Event> events;
  Event key = Made(Kind::key, 12, 2400);
  // The length is given because the text starts with a zero byte, at which a plain literal would
  // end as an empty string.
  key.key = std::string("\0H", 2);  // an arrow: 0 and its scan code
  Event mouse = Made(Kind::mouse, 13, 2400);
  // 639 and 3 are the highest values taken for x and the buttons; 640 and 4 are refused in the
  // last test.
  mouse.x = 639, mouse.y = 399, mouse.buttons = 3;
  // The same operation and time as the mouse event, so a step of zero has to survive too.
  Event clock = Made(Kind::clock, 13, 2400);
  clock.seconds = 43200.830000000002;  // the random seed is made of every bit
  Event screen = Made(Kind::screen, 900, 180000);
  // The leading zeros count: the last test refuses the six-digit c0ffee.
  screen.check = 0x00c0ffee;
  events = {key,
            mouse,
            clock,
            screen,
            Made(Kind::stop, 901, 180000),
            Made(Kind::quit, 5000, 999999),
            Made(Kind::end, 5000, 999999)};
  // Every byte value, and lengths that leave 0, 1 and 2 bytes over in base64.
  for (std::size_t size : {0u, 1u, 2u, 3u, 256u}) {
    std::string bytes;
    // 7 is odd, so 256 steps of it reach each byte value once.
    for (std::size_t i = 0; i < size; ++i) bytes += char(i * 7 % 256);
    const device::recording::Opening opening{.version = "ミラのすうじばこ Ver.2.1",
                                             .language = "zh_CN",
                                             .hasMouse = size % 2 == 0,
                                             .dataFile = bytes};
    const auto recording = Read(Written(opening, events));
    EXPECT_EQ(recording.opening.version, opening.version);
    EXPECT_EQ(recording.opening.language, opening.language);
    EXPECT_EQ(recording.opening.hasMouse, opening.hasMouse);
    // Both sides are optional: at size 0 an empty data file must come back as present and empty,
    // not as absent.
    EXPECT_EQ(recording.opening.dataFile, opening.dataFile) << size << " bytes";
    ASSERT_EQ(recording.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Event& got = recording.events[i];
      EXPECT_EQ(got.kind, events[i].kind) << i;
      EXPECT_EQ(got.operation, events[i].operation) << i;
      EXPECT_EQ(got.micros, events[i].micros) << i;
      EXPECT_EQ(got.key, events[i].key) << i;
      EXPECT_EQ(got.x, events[i].x) << i;
      EXPECT_EQ(got.y, events[i].y) << i;
      EXPECT_EQ(got.buttons, events[i].buttons) << i;
      EXPECT_EQ(got.seconds, events[i].seconds) << i;
      EXPECT_EQ(got.check, events[i].check) << i;
      EXPECT_EQ(got.line, int(6 + i)) << i;
    }
  }
  EXPECT_FALSE(
      Read(Written({.version = "v", .language = "ja", .hasMouse = true, .dataFile = std::nullopt},
                   {}))
          .opening.dataFile);
}

TEST(RecordingFormat, LinesEndInANewlineOrACarriageReturnAndOneOrTheTextsEnd) {
  const struct {
    std::string text;
    int lines;
  } cases[] = {
      {"mira-recording 1\nversion v\nlanguage ja\nmouse no\ndatafile none\nkey 1 2 0d\nend 0 0\n",
       7},
      {"mira-recording 1\r\nversion v\r\nlanguage ja\r\nmouse no\r\ndatafile none\r\nkey 1 2 "
       "0d\r\nend 0 0\r\n",
       7},
      {"mira-recording 1\nversion v\nlanguage ja\nmouse no\ndatafile none\nkey 1 2 0d\nend 0 0", 7},
      {"mira-recording 1\nversion v\nlanguage ja\nmouse no\ndatafile none\nkey 1 2 0d\n\nend 0 0\n\n",
       9},
  };
  for (const auto& ending : cases) {
    const auto recording = Read(ending.text);
    EXPECT_EQ(recording.opening.version, "v") << ending.text;
    EXPECT_FALSE(recording.opening.hasMouse) << ending.text;
    EXPECT_EQ(recording.lines, ending.lines) << ending.text;
    ASSERT_EQ(recording.events.size(), 2u) << ending.text;
    // The key is written as hexadecimal bytes, so 0d is a carriage return, distinct from the one
    // that may end the line.
    EXPECT_EQ(recording.events[0].key, "\r") << ending.text;
    EXPECT_EQ(recording.events[0].micros, 2) << ending.text;
    EXPECT_EQ(recording.events[1].kind, Kind::end) << ending.text;
  }
}

TEST(RecordingFormat, ABadLineIsRefusedByItsNumber) {
  const std::string opening =
      "mira-recording 1\nversion v\nlanguage ja\nmouse yes\ndatafile QUJD\n";
  const struct {
    std::string text, message;
  } cases[] = {
      {"", "recording line 0: the recording is empty"},
      {"mira-recording x\n", "recording line 1: this is no recording"},
      {"mira-recording 2\n", "recording line 1: a recording of format 2"},
      {"mira-recording 1\nversion v\nlanguage ja\n", "recording line 3: the recording ends"},
      {"mira-recording 1\nversion v\nlanguage ja\nmouse maybe\n", "recording line 4: mouse"},
      {"mira-recording 1\nversion v\x1b]0;x\x07\nlanguage ja\n",
       "recording line 2: the opening line 'version ...' holds a control"},
      {"mira-recording 1\nversion v\nlanguage ja\nmouse yes\ndatafile QUJ\n",
       "recording line 5: the data file"},
      {"mira-recording 1\nversion v\nlanguage ja\nmouse yes\ndatafile none\n"
       "stop 9223372036854775807 0\nstop 1 0\n",
       "recording line 7: the operation or the time goes past"},
      {opening + "key 1 200 0d\nwalk 1 2\n", "recording line 7: unknown line"},
      {opening + "key 1 200\n", "recording line 6: key takes 3"},
      {opening + "key 1 200 0\n", "recording line 6: a bad argument"},
      {opening + "key -1 200 0d\n", "recording line 6: the operation's"},
      {opening + "mouse 1 0 640 0 0\n", "recording line 6: a bad argument"},
      {opening + "mouse 1 0 0 0 4\n", "recording line 6: a bad argument"},
      {opening + "clock 1 0 86400\n", "recording line 6: a bad argument"},
      {opening + "clock 1 0 12:00:00\n", "recording line 6: a bad argument"},
      {opening + "screen 1 0 c0ffee\n", "recording line 6: a bad argument"},
      {opening + "end 1 0 x\n", "recording line 6: end takes 2"},
  };
  for (const auto& bad : cases) {
    try {
      Read(bad.text);
      // Reached only when the reader accepted the bad text.
      ADD_FAILURE() << "read: " << bad.text;
    } catch (const device::recording::BadRecordingLine& error) {
      // rfind from position 0 can match only at the very start, which makes this a prefix test.
      EXPECT_EQ(std::string(error.what()).rfind(bad.message, 0), 0u)
          << error.what() << " for: " << bad.text;
    }
  }
}

}  // namespace
