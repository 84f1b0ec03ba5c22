// A row of the composed screen: plain C++, and on x86 through pshufb, sixteen pixels a step with
// SSSE3 and thirty-two with AVX2.
#include "device/pixel_row.h"

#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MIRA_X86 1
#endif

namespace device {

RowPalette::RowPalette(const uint32_t (&from)[16]) {
  for (int i = 0; i < 16; ++i) {
    colours[i] = from[i];
    for (int c = 0; c < 3; ++c) channels[c][i] = static_cast<uint8_t>(colours[i] >> (8 * c));
  }
  for (int i = 0; i < 256; ++i) pairs[i] = {colours[i & 15], colours[i >> 4]};
}

namespace {

// Pixels without dots two a step through the table of pairs (a row without any in one loop); a
// cell with dots a pixel a step, each its dot's colour or its palette's without a branch.
void PortableRow(const uint8_t* indices, uint32_t* rgb, int cells, const uint8_t* bits,
                 const uint32_t* textColours, const RowPalette& palette) {
  if (bits == nullptr) {
    for (std::size_t x = 0; x < 8 * std::size_t(cells); x += 2)
      std::memcpy(rgb + x, &palette.pairs[(indices[x] & 15) | (indices[x + 1] & 15) << 4],
                  sizeof(RowPalette::Pair));
    return;
  }
  for (int cell = 0; cell < cells; ++cell, indices += 8, rgb += 8) {
    const unsigned dots = bits[cell];
    if (dots == 0) {
      for (int x = 0; x < 8; x += 2)
        std::memcpy(rgb + x, &palette.pairs[(indices[x] & 15) | (indices[x + 1] & 15) << 4],
                    sizeof(RowPalette::Pair));
      continue;
    }
    for (int x = 0; x < 8; ++x)
      rgb[x] = (dots << x & 0x80) != 0 ? textColours[cell] : palette.colours[indices[x] & 15];
  }
}

#ifdef MIRA_X86
// pshufb looks 16 indices up in a 16-byte table at once: one table per colour channel, whose
// results are interleaved into B, G, R, 0 words. Debian's x86-64 baseline has neither SSSE3 nor
// AVX2, so each form is compiled for its own and chosen at run time. A row without dots takes a
// loop that never looks for them.

// The four pixels of `pixels` whose weight's bit is set in `bits` take `colour`.
__attribute__((target("ssse3"))) __m128i TextOver(__m128i pixels, int bits, __m128i weights,
                                                  __m128i colour) {
  const __m128i set = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(bits), weights), weights);
  return _mm_or_si128(_mm_andnot_si128(set, pixels), _mm_and_si128(set, colour));
}

template <bool withDots>
__attribute__((target("ssse3"))) void Ssse3Cells(const uint8_t* indices, uint32_t* rgb, int cells,
                                                 const uint8_t* bits, const uint32_t* textColours,
                                                 const RowPalette& palette) {
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(palette.channels[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(palette.channels[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(palette.channels[2]));
  const __m128i low = _mm_set1_epi8(15), zero = _mm_setzero_si128();
  const __m128i leftWeights = _mm_setr_epi32(0x80, 0x40, 0x20, 0x10);
  const __m128i rightWeights = _mm_setr_epi32(8, 4, 2, 1);
  // Counted in pixels with a size_t: counted in cells with an int, the loop took a fifth longer.
  const std::size_t count = 8 * std::size_t(cells);
  std::size_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const std::size_t cell = x / 8;
    const __m128i index =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + x)), low);
    const __m128i b = _mm_shuffle_epi8(blue, index), g = _mm_shuffle_epi8(green, index),
                  r = _mm_shuffle_epi8(red, index);
    const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
    const __m128i r0Low = _mm_unpacklo_epi8(r, zero), r0High = _mm_unpackhi_epi8(r, zero);
    __m128i pixels0 = _mm_unpacklo_epi16(bgLow, r0Low), pixels1 = _mm_unpackhi_epi16(bgLow, r0Low),
            pixels2 = _mm_unpacklo_epi16(bgHigh, r0High),
            pixels3 = _mm_unpackhi_epi16(bgHigh, r0High);
    uint16_t text = 0;
    if (withDots) std::memcpy(&text, bits + cell, sizeof text);
    if (text != 0) {
      const __m128i left = _mm_set1_epi32(static_cast<int>(textColours[cell])),
                    right = _mm_set1_epi32(static_cast<int>(textColours[cell + 1]));
      pixels0 = TextOver(pixels0, bits[cell], leftWeights, left);
      pixels1 = TextOver(pixels1, bits[cell], rightWeights, left);
      pixels2 = TextOver(pixels2, bits[cell + 1], leftWeights, right);
      pixels3 = TextOver(pixels3, bits[cell + 1], rightWeights, right);
    }
    auto* out = reinterpret_cast<__m128i*>(rgb + x);
    _mm_storeu_si128(out, pixels0);
    _mm_storeu_si128(out + 1, pixels1);
    _mm_storeu_si128(out + 2, pixels2);
    _mm_storeu_si128(out + 3, pixels3);
  }
  const int cell = static_cast<int>(x / 8);
  PortableRow(indices + x, rgb + x, cells - cell, withDots ? bits + cell : nullptr,
              textColours + cell, palette);
}

// The eight pixels of a cell whose weight's bit is set in `bits` take `colour`.
__attribute__((target("avx2"))) __m256i TextOver(__m256i pixels, int bits, __m256i weights,
                                                 uint32_t colour) {
  const __m256i set =
      _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(bits), weights), weights);
  return _mm256_blendv_epi8(pixels, _mm256_set1_epi32(static_cast<int>(colour)), set);
}

// The same in both 128-bit lanes. pshufb and the unpacking work within a lane, so the indices'
// 4-pixel groups are first put in the order (0, 2, 4, 6 | 1, 3, 5, 7): each 256-bit result is
// then eight pixels in a row, one cell.
template <bool withDots>
__attribute__((target("avx2"))) void Avx2Cells(const uint8_t* indices, uint32_t* rgb, int cells,
                                               const uint8_t* bits, const uint32_t* textColours,
                                               const RowPalette& palette) {
  __m256i channel[3];
  for (int c = 0; c < 3; ++c)
    channel[c] = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(palette.channels[c])));
  const __m256i blue = channel[0], green = channel[1], red = channel[2];
  const __m256i low = _mm256_set1_epi8(15), zero = _mm256_setzero_si256();
  const __m256i groups = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  const __m256i weights = _mm256_setr_epi32(0x80, 0x40, 0x20, 0x10, 8, 4, 2, 1);
  const std::size_t count = 8 * std::size_t(cells);
  std::size_t x = 0;
  for (; x + 32 <= count; x += 32) {
    const std::size_t cell = x / 8;
    const __m256i index = _mm256_permutevar8x32_epi32(
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + x)), low),
        groups);
    const __m256i b = _mm256_shuffle_epi8(blue, index), g = _mm256_shuffle_epi8(green, index),
                  r = _mm256_shuffle_epi8(red, index);
    const __m256i bgLow = _mm256_unpacklo_epi8(b, g), bgHigh = _mm256_unpackhi_epi8(b, g);
    const __m256i r0Low = _mm256_unpacklo_epi8(r, zero), r0High = _mm256_unpackhi_epi8(r, zero);
    __m256i pixels0 = _mm256_unpacklo_epi16(bgLow, r0Low),
            pixels1 = _mm256_unpackhi_epi16(bgLow, r0Low),
            pixels2 = _mm256_unpacklo_epi16(bgHigh, r0High),
            pixels3 = _mm256_unpackhi_epi16(bgHigh, r0High);
    uint32_t text = 0;
    if (withDots) std::memcpy(&text, bits + cell, sizeof text);
    if (text != 0) {
      pixels0 = TextOver(pixels0, bits[cell], weights, textColours[cell]);
      pixels1 = TextOver(pixels1, bits[cell + 1], weights, textColours[cell + 1]);
      pixels2 = TextOver(pixels2, bits[cell + 2], weights, textColours[cell + 2]);
      pixels3 = TextOver(pixels3, bits[cell + 3], weights, textColours[cell + 3]);
    }
    auto* out = reinterpret_cast<__m256i*>(rgb + x);
    _mm256_storeu_si256(out, pixels0);
    _mm256_storeu_si256(out + 1, pixels1);
    _mm256_storeu_si256(out + 2, pixels2);
    _mm256_storeu_si256(out + 3, pixels3);
  }
  // The compiler leaves the upper halves of the vector registers set before a tail call; code
  // compiled without AVX after it would pay for every instruction until they are cleared.
  _mm256_zeroupper();
  const int cell = static_cast<int>(x / 8);
  PortableRow(indices + x, rgb + x, cells - cell, withDots ? bits + cell : nullptr,
              textColours + cell, palette);
}

// A vector form: its loop that looks for dots where the row has any, else the one that never does.
template <PixelRowCompose withDots, PixelRowCompose withoutDots>
void VectorRow(const uint8_t* indices, uint32_t* rgb, int cells, const uint8_t* bits,
               const uint32_t* textColours, const RowPalette& palette) {
  (bits != nullptr ? withDots : withoutDots)(indices, rgb, cells, bits, textColours, palette);
}
#endif

// Asked once, at start-up (the processor's feature table must be read first in a static
// initialiser).
const std::vector<PixelRowForm> forms = [] {
  std::vector<PixelRowForm> found;
#ifdef MIRA_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") != 0)
    found.push_back({"AVX2", VectorRow<Avx2Cells<true>, Avx2Cells<false>>});
  if (__builtin_cpu_supports("ssse3") != 0)
    found.push_back({"SSSE3", VectorRow<Ssse3Cells<true>, Ssse3Cells<false>>});
#endif
  found.push_back({"plain C++", PortableRow});
  return found;
}();

}  // namespace

void ComposePixelRow(const uint8_t* indices, uint32_t* rgb, int cells, const uint8_t* bits,
                     const uint32_t* textColours, const RowPalette& palette) {
  forms.front().compose(indices, rgb, cells, bits, textColours, palette);
}

std::span<const PixelRowForm> PixelRowForms() { return forms; }

}  // namespace device
