// PNG reading and writing through libpng's simplified API, which reports errors without longjmp.
#include "host/png_file.h"

#include <png.h>

#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "host/output_file.h"

namespace {

// Larger pictures than this are refused rather than risking a huge allocation.
constexpr uint64_t maxPixels = uint64_t{1} << 26;

}  // namespace

namespace png {

std::optional<std::vector<uint8_t>> Encode(int width, int height, std::span<const uint32_t> rgb) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  if (pixels > maxPixels || rgb.size() != pixels) return std::nullopt;
  try {
    std::vector<uint8_t> bytes(pixels * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) {
      bytes[3 * i] = uint8_t(rgb[i] >> 16);
      bytes[3 * i + 1] = uint8_t(rgb[i] >> 8);
      bytes[3 * i + 2] = uint8_t(rgb[i]);
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    // The first call measures, the second writes.
    png_alloc_size_t size = 0;
    std::vector<uint8_t> encoded;
    bool done = png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr) != 0;
    if (done) {
      encoded.resize(size);
      done = png_image_write_to_memory(&image, encoded.data(), &size, 0, bytes.data(), 0,
                                       nullptr) != 0;
      encoded.resize(size);
    }
    png_image_free(&image);
    if (!done) return std::nullopt;
    return encoded;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

// Through host::WriteOutputFile, not libpng's own file writer: that one removes the file it
// could not write, which may be a device such as /dev/full.
bool Write(const std::filesystem::path& file, int width, int height,
           std::span<const uint32_t> rgb) {
  const auto encoded = Encode(width, height, rgb);
  return encoded && host::WriteOutputFile(
                        file, std::string_view(reinterpret_cast<const char*>(encoded->data()),
                                               encoded->size()))
                        .empty();
}

bool Read(const std::filesystem::path& file, int& width, int& height, std::vector<uint32_t>& rgb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.string().c_str()) == 0) return false;
  const uint64_t pixels = uint64_t(image.width) * uint64_t(image.height);
  if (image.width == 0 || image.height == 0 || pixels > maxPixels) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  try {
    // Zeroed, so that an alpha channel is composited onto black.
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image), 0);
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
      png_image_free(&image);
      return false;
    }
    std::vector<uint32_t> result(pixels);
    for (std::size_t i = 0; i < result.size(); ++i)
      result[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    width = int(image.width);
    height = int(image.height);
    rgb = std::move(result);
    return true;
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    return false;
  }
}

}  // namespace png
