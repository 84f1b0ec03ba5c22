// The translations tools/make_catalogue compiles from po/*.po at build time, one table per
// language.
#pragma once

#include <cstddef>

#include "screen_kit/messages.h"

namespace catalogue {

extern const CatalogueEntry english[];  // sorted by the Japanese text
extern const std::size_t englishCount;

}  // namespace catalogue
