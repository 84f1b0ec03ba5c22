// Writing a recording's lines, and the screen's check value they carry.
#include "device/recording_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "device/screen.h"

namespace device::recording {
namespace {

std::string Base64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) group |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= uint8_t(bytes[i + 2]);
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);  // 1 to 3 bytes
    for (std::size_t k = 0; k < 4; ++k)
      text += k <= count ? base64Digits[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return text;
}

std::string Hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (char c : bytes) text += {digits[uint8_t(c) >> 4], digits[uint8_t(c) & 15]};
  return text;
}

// The answer of a clock read, exactly: the random seed is made of its bits. The program never
// sets a locale, so the C library's numbers have a point.
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", seconds);
  return text;
}

// FNV-1a over 64-bit words, folded to 32 bits.
struct Hash {
  uint64_t value = 0xcbf29ce484222325u;
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, bytes + i, 8);  // one load: a check a second costs next to nothing
      value = (value ^ word) * 0x100000001b3u;
    }
    for (; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001b3u;
  }
};

}  // namespace

std::string OpeningText(const Opening& opening) {
  return std::string(formatName) + " " + std::to_string(formatVersion) + "\nversion " +
         opening.version + "\nlanguage " + opening.language + "\nmouse " +
         (opening.hasMouse ? "yes" : "no") + "\ndatafile " +
         (opening.dataFile ? Base64(*opening.dataFile) : "none") + "\n";
}

std::string EventLine(const Event& event, const Event& previous) {
  std::string line;
  for (const auto& verb : eventVerbs)
    if (verb.kind == event.kind) line = verb.verb;
  line += " " + std::to_string(event.operation - previous.operation) + " " +
          std::to_string(event.micros - previous.micros);
  switch (event.kind) {
    case Event::Kind::key: line += " " + Hex(event.key); break;
    case Event::Kind::mouse:
      line += " " + std::to_string(event.x) + " " + std::to_string(event.y) + " " +
              std::to_string(event.buttons);
      break;
    case Event::Kind::clock: line += " " + Seconds(event.seconds); break;
    case Event::Kind::screen: {
      char check[9];
      std::snprintf(check, sizeof check, "%08x", unsigned(event.check));
      line += std::string(" ") + check;
      break;
    }
    case Event::Kind::stop:
    case Event::Kind::quit:
    case Event::Kind::end: break;
  }
  return line + "\n";
}

uint32_t ScreenCheck() {
  const ScreenState& screen = Screen();
  Hash hash;
  hash.Add(screen.pixels.data(), screen.pixels.size());
  hash.Add(screen.palette.data(), sizeof screen.palette);
  hash.Add(screen.text.data(), sizeof screen.text);
  return uint32_t(hash.value ^ (hash.value >> 32));
}

}  // namespace device::recording
