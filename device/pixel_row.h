// Turning a run of palette indices into 0x00RRGGBB pixels: the bulk of composing a frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace device {

// rgb[i] = colours[indices[i] & 15] for i < count. Chooses the fastest form this processor has.
void PalettePass(const uint8_t* indices, uint32_t* rgb, std::size_t count,
                 const uint32_t (&colours)[16]);
// The same in plain C++: what every processor runs where no faster form exists (and what the
// fast form is tested against).
void PortablePalettePass(const uint8_t* indices, uint32_t* rgb, std::size_t count,
                         const uint32_t (&colours)[16]);

}  // namespace device
