// The 16x16 glyphs of the few two-byte CP932 characters no JIS X 0208 font has (the NEC and IBM
// signs: Roman numerals, № ℡ ∮ ∑ ∟ ⊿), drawn here.
#pragma once

#include <map>

#include "font_files.h"

namespace drawn_glyphs {

// By Unicode character, 32 bytes each (16 rows of two bytes, left byte first).
std::map<char32_t, font_files::Bitmap> Glyphs();

}  // namespace drawn_glyphs
