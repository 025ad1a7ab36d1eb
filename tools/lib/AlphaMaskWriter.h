#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvtools
{

// One texture's opacity: one byte per pixel, row by row, non-zero for an opaque pixel.
struct SAlphaMask
{
    std::string m_Name;
    uint16_t m_Width = 0;
    uint16_t m_Height = 0;
    std::vector<uint8_t> m_Opaque;
};

// The run words of the pixels in their order: bits 0-14 a length, bit 15 set for opaque pixels;
// runs longer than 32,767 pixels are split.
std::vector<uint16_t> EncodeAlphaRuns(const std::vector<uint8_t>& opaque);

// The bytes of "properties/texturesalpha.bindump" for the masks: entries sorted by name (byte
// order) with their names' hashes, row order, and uniform masks without runs. False (out left
// empty) when a name does not fit 87 characters, a mask's pixels do not match its size, or two
// masks share a name.
bool WriteAlphaMaskDump(const std::vector<SAlphaMask>& masks, std::string& out);

} // namespace mvtools
