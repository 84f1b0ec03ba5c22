// The palette pass: plain C++, and on x86-64 with SSSE3 sixteen pixels a step through pshufb.
#include "device/pixel_row.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MIRA_X86 1
#endif

namespace device {
namespace {

#ifdef MIRA_X86
// pshufb looks 16 indices up in a 16-byte table at once: one table per colour channel, then the
// channels are interleaved into B, G, R, 0 words. Debian's x86-64 baseline has no SSSE3, so this
// is compiled for it alone and chosen at run time.
__attribute__((target("ssse3"))) void Ssse3PalettePass(const uint8_t* indices, uint32_t* rgb,
                                                       std::size_t count,
                                                       const uint32_t (&colours)[16]) {
  alignas(16) uint8_t channel[3][16];
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) channel[c][i] = static_cast<uint8_t>(colours[i] >> (8 * c));
  const __m128i blue = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[0]));
  const __m128i green = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[1]));
  const __m128i red = _mm_load_si128(reinterpret_cast<const __m128i*>(channel[2]));
  const __m128i low = _mm_set1_epi8(15), zero = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i index =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)), low);
    const __m128i b = _mm_shuffle_epi8(blue, index), g = _mm_shuffle_epi8(green, index),
                  r = _mm_shuffle_epi8(red, index);
    const __m128i bgLow = _mm_unpacklo_epi8(b, g), bgHigh = _mm_unpackhi_epi8(b, g);
    const __m128i r0Low = _mm_unpacklo_epi8(r, zero), r0High = _mm_unpackhi_epi8(r, zero);
    auto* out = reinterpret_cast<__m128i*>(rgb + i);
    _mm_storeu_si128(out, _mm_unpacklo_epi16(bgLow, r0Low));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLow, r0Low));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHigh, r0High));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHigh, r0High));
  }
  PortablePalettePass(indices + i, rgb + i, count - i, colours);
}

// Asked once, at start-up (the processor's feature table must be read first in a static
// initialiser).
const bool hasSsse3 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3") != 0;
}();
#endif

}  // namespace

void PortablePalettePass(const uint8_t* indices, uint32_t* rgb, std::size_t count,
                         const uint32_t (&colours)[16]) {
  for (std::size_t i = 0; i < count; ++i) rgb[i] = colours[indices[i] & 15];
}

void PalettePass(const uint8_t* indices, uint32_t* rgb, std::size_t count,
                 const uint32_t (&colours)[16]) {
#ifdef MIRA_X86
  if (hasSsse3) {
    Ssse3PalettePass(indices, rgb, count, colours);
    return;
  }
#endif
  PortablePalettePass(indices, rgb, count, colours);
}

}  // namespace device
