// Reading the bitmap fonts the glyph table is made from: unifont's hex files and a 16-dot JIS
// X 0208 font in PCF, the format of Debian's X bitmap fonts (layout as X.Org's libXfont reads it).
#include "font_files.h"

#include <zlib.h>

#include <fstream>
#include <optional>

namespace font_files {

bool ReadHexFont(const std::string& path, std::map<char32_t, Bitmap>& font) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    auto codePoint = static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
    std::string hex = line.substr(colon + 1);
    if (hex.size() != 32 && hex.size() != 64) continue;
    if (font.count(codePoint) != 0) continue;
    Bitmap bits;
    for (std::size_t i = 0; i < hex.size(); i += 2)
      bits.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    font.emplace(codePoint, std::move(bits));
  }
  return true;
}

uint16_t JisOfCp932(uint16_t code) {
  const int lead = code >> 8, trail = code & 0xFF;
  int k = -1;
  if (lead >= 0x81 && lead <= 0x9F) k = lead - 0x81;
  if (lead >= 0xE0 && lead <= 0xEF) k = lead - 0xC1;
  if (k < 0 || trail < 0x40 || trail == 0x7F || trail > 0xFC) return 0;
  const int row = 2 * k + (trail >= 0x9F ? 1 : 0);
  const int cell = trail >= 0x9F ? trail - 0x9F : trail - 0x40 - (trail > 0x7F ? 1 : 0);
  if (row >= 84) return 0;  // JIS X 0208 ends at row 84; CP932's later lead bytes are its own
  return static_cast<uint16_t>((0x21 + row) << 8 | (0x21 + cell));
}

namespace {

// The whole file, through zlib, which reads a gzip-compressed file and a plain one alike.
std::optional<std::string> ReadWhole(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string data;
  char buffer[65536];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0)
    data.append(buffer, static_cast<std::size_t>(got));
  const bool whole = got == 0;
  gzclose(file);
  if (!whole) return std::nullopt;
  return data;
}

// Reads the integers of one table, in the byte order its format word names.
class TableReader {
 public:
  TableReader(const std::string& data, std::size_t offset) : data(data), at(offset) {
    format = Take(4, false);
    bigEndian = (format & 4) != 0;
  }
  uint32_t format;
  bool bigEndian;
  bool ok = true;

  uint32_t U32() { return Take(4, bigEndian); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int16_t I16() { return static_cast<int16_t>(Take(2, bigEndian)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2, bigEndian)); }
  int U8() { return static_cast<int>(Take(1, false)); }
  void Skip(std::size_t n) { at += n; }
  std::size_t Position() const { return at; }

 private:
  uint32_t Take(std::size_t n, bool big) {
    if (at + n > data.size()) {
      ok = false;
      at += n;
      return 0;
    }
    uint32_t value = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto byte = static_cast<uint8_t>(data[at + (big ? i : n - 1 - i)]);
      value = value << 8 | byte;
    }
    at += n;
    return value;
  }
  const std::string& data;
  std::size_t at;
};

constexpr uint32_t accelerators = 1 << 1, metricsTable = 1 << 2, bitmaps = 1 << 3,
                   encodings = 1 << 5, bdfAccelerators = 1 << 8;
constexpr uint32_t compressedMetrics = 0x100;

struct Metrics {
  int left, right, ascent, descent;
};

uint8_t Reversed(uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | ((b >> i) & 1) << (7 - i));
  return r;
}

}  // namespace

std::map<uint16_t, Bitmap> ReadJisPcfFont(const std::string& path, std::string& error) {
  auto data = ReadWhole(path);
  if (!data) {
    error = "cannot read " + path;
    return {};
  }
  if (data->compare(0, 4, "\1fcp") != 0) {
    error = path + " is not a PCF font";
    return {};
  }
  std::map<uint32_t, std::size_t> tables;  // type -> offset
  TableReader toc(*data, 4);               // the count stands where a table's format would
  const uint32_t tableCount = toc.format;
  for (uint32_t i = 0; i < tableCount && toc.ok; ++i) {
    const uint32_t type = toc.U32(), format = toc.U32(), size = toc.U32(), offset = toc.U32();
    static_cast<void>(format), static_cast<void>(size);
    tables[type] = offset;
  }
  const uint32_t accel = tables.count(bdfAccelerators) != 0 ? bdfAccelerators : accelerators;
  if (!toc.ok || tables.count(accel) == 0 || tables.count(metricsTable) == 0 ||
      tables.count(bitmaps) == 0 || tables.count(encodings) == 0) {
    error = path + " lacks a table a bitmap font has";
    return {};
  }

  TableReader acc(*data, tables[accel]);
  acc.Skip(8);  // the flags
  const int fontAscent = acc.I32();

  TableReader met(*data, tables[metricsTable]);
  std::vector<Metrics> metrics;
  const bool compressed = (met.format & compressedMetrics) != 0;
  const uint32_t glyphCount = compressed ? met.U16() : met.U32();
  for (uint32_t i = 0; i < glyphCount && met.ok; ++i) {
    Metrics m{};
    if (compressed) {
      m.left = met.U8() - 0x80, m.right = met.U8() - 0x80;
      met.Skip(1);  // the advance
      m.ascent = met.U8() - 0x80, m.descent = met.U8() - 0x80;
    } else {
      m.left = met.I16(), m.right = met.I16();
      met.Skip(2);
      m.ascent = met.I16(), m.descent = met.I16();
      met.Skip(2);  // the attributes
    }
    metrics.push_back(m);
  }

  TableReader bits(*data, tables[bitmaps]);
  const std::size_t rowPad = std::size_t{1} << (bits.format & 3);
  const std::size_t scanUnit = std::size_t{1} << ((bits.format >> 4) & 3);
  const bool msbBitFirst = (bits.format & 8) != 0;
  if (bits.U32() != glyphCount) bits.ok = false;
  std::vector<uint32_t> offsets;
  for (uint32_t i = 0; i < glyphCount && bits.ok; ++i) offsets.push_back(bits.U32());
  bits.Skip(16);  // the data's size for each of the four paddings
  const std::size_t bitmapStart = bits.Position();

  TableReader enc(*data, tables[encodings]);
  const int minCell = enc.I16(), maxCell = enc.I16(), minRow = enc.I16(), maxRow = enc.I16();
  enc.Skip(2);  // the default character
  if (!acc.ok || !met.ok || !bits.ok || !enc.ok || minCell > maxCell || minRow > maxRow) {
    error = path + " is cut short or malformed";
    return {};
  }

  std::map<uint16_t, Bitmap> font;
  for (int row = minRow; row <= maxRow; ++row) {
    for (int cell = minCell; cell <= maxCell; ++cell) {
      const uint16_t index = enc.U16();
      if (!enc.ok) break;
      if (index == 0xFFFF || index >= glyphCount) continue;
      const Metrics& m = metrics[index];
      const int width = m.right - m.left, height = m.ascent + m.descent;
      const std::size_t rowBytes =
          (static_cast<std::size_t>(width + 7) / 8 + rowPad - 1) / rowPad * rowPad;
      const std::size_t start = bitmapStart + offsets[index];
      if (width < 0 || height < 0 ||
          start + rowBytes * static_cast<std::size_t>(height) > data->size())
        continue;
      Bitmap cellBits(32, 0);
      for (int y = 0; y < height; ++y) {
        const int cellY = fontAscent - m.ascent + y;
        for (int x = 0; x < width; ++x) {
          const int cellX = m.left + x;
          std::size_t byteAt = static_cast<std::size_t>(x / 8);
          // Bytes run in the bit order within each scan unit; swap them where the byte order
          // differs.
          if (scanUnit > 1 && bits.bigEndian != msbBitFirst)
            byteAt = byteAt / scanUnit * scanUnit + (scanUnit - 1 - byteAt % scanUnit);
          auto byte = static_cast<uint8_t>(
              (*data)[start + static_cast<std::size_t>(y) * rowBytes + byteAt]);
          if (!msbBitFirst) byte = Reversed(byte);
          if (((byte >> (7 - x % 8)) & 1) == 0 || cellX < 0 || cellX >= 16 || cellY < 0 ||
              cellY >= 16)
            continue;
          cellBits[2 * static_cast<std::size_t>(cellY) + static_cast<std::size_t>(cellX / 8)] |=
              static_cast<uint8_t>(0x80 >> (cellX % 8));
        }
      }
      font.emplace(static_cast<uint16_t>(row << 8 | cell), std::move(cellBits));
    }
  }
  return font;
}

}  // namespace font_files
