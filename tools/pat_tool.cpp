// Picture tool: builds NUM1TO9.PAT and NYAN.PAT from their text grids, and renders .PAT files to
// PNG and SVG.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "device/data_files.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "host/png_file.h"
#include "screen_kit/palette.h"

namespace {

namespace fs = std::filesystem;

uint32_t PaletteRgb(int index) { return device::RgbOfPaletteCode(programPalette[index & 15]); }

// One picture file: where its grids come from and what its slots hold.
struct PictureFile {
  const char* source;
  std::string_view output;
  int slots;
  int slotSize;
  int maxWidth, maxHeight;  // the largest picture the game has room for
  bool oneSize;             // all pictures share one size (they are put over one another)
};

constexpr std::array<PictureFile, 2> pictureFiles = {{
    {"digits.txt", digitPictureFileName, 9, 680, 32, 32, false},
    {"cats.txt", catPictureFileName, 3, 1392, screen::width, screen::height, true},
}};

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // palette indices, row by row
};

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool ParseNumber(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a grid file: lines "picture <slot> <width> <height>" each followed by <height> rows of
// <width> hex digits (palette indices); blank lines and lines starting with '#' are skipped.
std::vector<Picture> ReadSource(const fs::path& path, const PictureFile& file) {
  std::ifstream in(path);
  if (!in) throw ToolError(path.string() + ": cannot open");
  std::vector<Picture> pictures;
  int lineNumber = 0;
  auto fail = [&](const std::string& what) {
    throw ToolError(path.string() + ":" + std::to_string(lineNumber) + ": " + what);
  };
  std::string line;
  Picture* current = nullptr;
  int rowsRead = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (line.empty() || line[0] == '#') continue;
    if (current && rowsRead < current->height) {
      if (int(line.size()) != current->width)
        fail("row has " + std::to_string(line.size()) + " pixels, expected " +
             std::to_string(current->width));
      for (char c : line) {
        const int index = HexValue(c);
        if (index < 0) fail(std::string("'") + c + "' is not a palette index 0-f");
        current->pixels.push_back(uint8_t(index));
      }
      ++rowsRead;
      continue;
    }
    std::istringstream words(line);
    std::string keyword, slotText, widthText, heightText, extra;
    words >> keyword >> slotText >> widthText >> heightText;
    int slot = 0, width = 0, height = 0;
    if (keyword != "picture" || !ParseNumber(slotText, slot) || !ParseNumber(widthText, width) ||
        !ParseNumber(heightText, height) || (words >> extra))
      fail("expected \"picture <slot> <width> <height>\", found \"" + line + "\"");
    if (slot != int(pictures.size()) + 1)
      fail("picture " + std::to_string(pictures.size() + 1) + " expected next, found " +
           std::to_string(slot));
    if (slot > file.slots)
      fail(std::string(file.output) + " has only " + std::to_string(file.slots) + " slots");
    if (width < 1 || height < 1 || width > file.maxWidth || height > file.maxHeight)
      fail("size " + std::to_string(width) + "x" + std::to_string(height) + " outside 1x1 to " +
           std::to_string(file.maxWidth) + "x" + std::to_string(file.maxHeight));
    if (const std::size_t blockBytes = ImageBlockBytes({width, height});
        blockBytes > std::size_t(file.slotSize))
      fail("a " + std::to_string(width) + "x" + std::to_string(height) + " block takes " +
           std::to_string(blockBytes) + " bytes, the slot " + std::to_string(file.slotSize));
    if (file.oneSize && !pictures.empty() &&
        (width != pictures[0].width || height != pictures[0].height))
      fail("all pictures must share the size of picture 1");
    current = &pictures.emplace_back(Picture{width, height, {}});
    rowsRead = 0;
  }
  ++lineNumber;
  if (current && rowsRead < current->height)
    fail("picture " + std::to_string(pictures.size()) + " ends after " + std::to_string(rowsRead) +
         " of " + std::to_string(current->height) + " rows");
  if (int(pictures.size()) != file.slots)
    fail(std::to_string(pictures.size()) + " pictures, expected " + std::to_string(file.slots));
  return pictures;
}

// Appends one slot: the image block (width, height, then per row planes 0-3, plane k = bit k
// of the index, leftmost pixel in the top bit), zero-filled to the slot size.
void AppendSlot(const Picture& picture, int slotSize, std::vector<uint8_t>& out) {
  const std::size_t start = out.size();
  out.resize(start + slotSize, 0);
  uint8_t* block = out.data() + start;
  block[0] = uint8_t(picture.width);
  block[1] = uint8_t(picture.width >> 8);
  block[2] = uint8_t(picture.height);
  block[3] = uint8_t(picture.height >> 8);
  const int planeBytes = (picture.width + 7) / 8;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t index = picture.pixels[y * picture.width + x];
      for (int plane = 0; plane < 4; ++plane)
        if (index >> plane & 1)
          block[4 + (y * 4 + plane) * planeBytes + x / 8] |= uint8_t(0x80 >> (x % 8));
    }
}

// Reads every source before writing anything, so that a bad source leaves the output folder alone.
int Build(const fs::path& sources, const fs::path& outFolder) {
  std::array<std::vector<uint8_t>, pictureFiles.size()> contents;
  for (std::size_t i = 0; i < pictureFiles.size(); ++i)
    for (const Picture& picture : ReadSource(sources / pictureFiles[i].source, pictureFiles[i]))
      AppendSlot(picture, pictureFiles[i].slotSize, contents[i]);
  for (std::size_t i = 0; i < pictureFiles.size(); ++i) {
    const std::vector<uint8_t>& bytes = contents[i];
    const fs::path outPath = outFolder / pictureFiles[i].output;
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush()) throw ToolError(outPath.string() + ": cannot write");
  }
  return 0;
}

// Renders every slot side by side, 12 to a row; slots whose block is empty or does not fit the
// slot (or the file) are left as dark cells.
int Sheet(const fs::path& patPath, int slotSize, const fs::path& pngPath, int scale) {
  constexpr uintmax_t maxFileSize = 1 << 24;
  std::error_code error;
  const uintmax_t fileSize = fs::file_size(patPath, error);
  if (error || fileSize > maxFileSize)
    throw ToolError(patPath.string() + ": cannot read (or larger than 16 MiB)");
  std::ifstream in(patPath, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  if (!in.eof() && in.fail()) throw ToolError(patPath.string() + ": cannot read");

  struct Block {
    std::size_t start;
    int width, height;
    bool drawn;
  };
  std::vector<Block> blocks;
  int cellWidth = 8, cellHeight = 8;
  for (std::size_t start = 0; start < bytes.size(); start += slotSize) {
    const auto [width, height] = ImageBlockSizeOf(std::span<const uint8_t>(bytes).subspan(start));
    const std::size_t blockBytes = ImageBlockBytes({width, height});
    const Block block{start, width, height,
                      width > 0 && height > 0 && blockBytes <= std::size_t(slotSize) &&
                          start + blockBytes <= bytes.size()};
    if (block.drawn) {
      cellWidth = std::max(cellWidth, block.width);
      cellHeight = std::max(cellHeight, block.height);
    }
    std::printf("slot %zu: %dx%d%s\n", blocks.size() + 1, block.width, block.height,
                block.drawn ? "" : " (skipped)");
    blocks.push_back(block);
  }
  if (blocks.empty()) throw ToolError(patPath.string() + ": empty file");

  constexpr int gap = 4;
  const uint64_t columns = std::min<std::size_t>(blocks.size(), 12);
  const uint64_t rows = (blocks.size() + columns - 1) / columns;
  const uint64_t sheetWidth = (gap + columns * (cellWidth + gap)) * scale;
  const uint64_t sheetHeight = (gap + rows * (cellHeight + gap)) * scale;
  if (sheetWidth * sheetHeight > (1 << 26))
    throw ToolError("the sheet would be too large; lower the scale");
  std::vector<uint32_t> rgb(sheetWidth * sheetHeight, 0x3C3C50);
  auto put = [&](uint64_t x, uint64_t y, uint32_t colour) {
    for (int dy = 0; dy < scale; ++dy)
      std::fill_n(rgb.begin() + ((y * scale + dy) * sheetWidth + x * scale), scale, colour);
  };
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& block = blocks[i];
    const uint64_t left = gap + i % columns * (cellWidth + gap),
                   top = gap + i / columns * (cellHeight + gap);
    if (!block.drawn) {
      for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < cellWidth; ++x) put(left + x, top + y, 0x1E1E28);
      continue;
    }
    int width = 0, height = 0;
    std::vector<uint8_t> indices;
    DecodeImageBlock(std::span<const uint8_t>(bytes).subspan(block.start), width, height, indices);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        put(left + x, top + y, PaletteRgb(indices[std::size_t(y) * width + x]));
  }
  if (!png::Write(pngPath, int(sheetWidth), int(sheetHeight), rgb))
    throw ToolError(pngPath.string() + ": cannot write");
  return 0;
}

// One slot's picture, decoded.
Picture SlotPicture(const fs::path& patPath, int slotSize, int slot) {
  std::ifstream in(patPath, std::ios::binary);
  std::vector<uint8_t> bytes(std::size_t(slotSize) * slot, 0);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  const auto slotBytes =
      std::span<const uint8_t>(bytes).subspan(std::size_t(slotSize) * (slot - 1), slotSize);
  Picture picture;
  if (!DecodeImageBlock(slotBytes, picture.width, picture.height, picture.pixels))
    throw ToolError(patPath.string() + ": slot " + std::to_string(slot) + " holds no picture");
  return picture;
}

// Renders one slot's block alone, sampled to size x size pixels: the program's icons. A margin
// (pixels on each side, in the colour of the picture's top left corner) keeps the picture inside
// the safe zone of an icon the system crops to a circle (a web app's maskable icon).
int Icon(const fs::path& patPath, int slotSize, int slot, int size, int margin,
         const fs::path& pngPath) {
  const Picture picture = SlotPicture(patPath, slotSize, slot);
  const int inner = size - 2 * margin;
  std::vector<uint32_t> rgb(std::size_t(size) * size, PaletteRgb(picture.pixels[0]));
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x)
      rgb[std::size_t(y + margin) * size + x + margin] =
          PaletteRgb(picture.pixels[std::size_t(y * picture.height / inner) * picture.width +
                                    x * picture.width / inner]);
  if (!png::Write(pngPath, size, size, rgb)) throw ToolError(pngPath.string() + ": cannot write");
  return 0;
}

// The same block as a scalable icon: one rectangle for each run of a colour along a row, in a
// view box of the picture's own pixels, drawn with crisp edges.
int SvgIcon(const fs::path& patPath, int slotSize, int slot, const fs::path& svgPath) {
  const Picture picture = SlotPicture(patPath, slotSize, slot);
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << picture.width << "\" height=\""
      << picture.height << "\" viewBox=\"0 0 " << picture.width << ' ' << picture.height
      << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = picture.pixels.data() + std::size_t(y) * picture.width;
    for (int x = 0, end = 0; x < picture.width; x = end) {
      for (end = x + 1; end < picture.width && row[end] == row[x];) ++end;
      char colour[8];
      std::snprintf(colour, sizeof colour, "#%06x", unsigned(PaletteRgb(row[x]) & 0xFFFFFFu));
      svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
          << "\" height=\"1\" fill=\"" << colour << "\"/>\n";
    }
  }
  svg << "</svg>\n";
  std::ofstream out(svgPath, std::ios::binary | std::ios::trunc);
  out << svg.str();
  out.close();
  if (!out) throw ToolError(svgPath.string() + ": cannot write");
  return 0;
}

int Usage() {
  std::fputs(
      "usage: pat_tool build <sources folder> <output folder>\n"
      "       pat_tool sheet <file.PAT> <slot size> <out.png> [scale]\n"
      "       pat_tool icon <file.PAT> <slot size> <slot> <size> <out.png> [margin]\n"
      "       pat_tool svg <file.PAT> <slot size> <slot> <out.svg>\n",
      stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
    if ((args.size() == 4 || args.size() == 5) && args[0] == "sheet") {
      int slotSize = 0, scale = 4;
      if (!ParseNumber(args[2], slotSize) || slotSize < 4 || slotSize > (1 << 20))
        throw ToolError("slot size must be a number from 4 to 1048576");
      if (args.size() == 5 && (!ParseNumber(args[4], scale) || scale < 1 || scale > 32))
        throw ToolError("scale must be a number from 1 to 32");
      return Sheet(args[1], slotSize, args[3], scale);
    }
    if ((args.size() == 6 || args.size() == 7) && args[0] == "icon") {
      int slotSize = 0, slot = 0, size = 0, margin = 0;
      if (!ParseNumber(args[2], slotSize) || slotSize < 4 || slotSize > (1 << 20) ||
          !ParseNumber(args[3], slot) || slot < 1 || slot > 64 || !ParseNumber(args[4], size) ||
          size < 1 || size > 1024)
        throw ToolError("slot size 4-1048576, slot 1-64, size 1-1024");
      if (args.size() == 7 && (!ParseNumber(args[6], margin) || margin < 0 || 2 * margin >= size))
        throw ToolError("the margin must leave room for the picture");
      return Icon(args[1], slotSize, slot, size, margin, args[5]);
    }
    if (args.size() == 5 && args[0] == "svg") {
      int slotSize = 0, slot = 0;
      if (!ParseNumber(args[2], slotSize) || slotSize < 4 || slotSize > (1 << 20) ||
          !ParseNumber(args[3], slot) || slot < 1 || slot > 64)
        throw ToolError("slot size 4-1048576, slot 1-64");
      return SvgIcon(args[1], slotSize, slot, args[4]);
    }
  } catch (const ToolError& error) {
    std::fprintf(stderr, "pat_tool: %s\n", error.what());
    return 1;
  }
  return Usage();
}
