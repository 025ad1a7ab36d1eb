#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mvtools
{

// Little-endian words of a file image being built: written over bytes already there, or appended.
void PutU16(std::string& out, size_t at, uint32_t value);
void PutU32(std::string& out, size_t at, uint32_t value);
void AppendU16(std::string& out, uint32_t value);
void AppendU32(std::string& out, uint32_t value);

} // namespace mvtools
