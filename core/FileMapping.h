#pragma once

#include <cstdint>

namespace mv::core
{

// At most this many files are mapped at once (packs and disk files together).
constexpr int kMaxMappedFiles = 256;

// A read-only view of a whole file and its size, or null when the file is missing, empty, larger
// than 4 GiB or all views are in use. Names are data paths ('\' as '/', case-insensitive
// fallback). The view stays valid until UnmapFile.
const void* MapFile(const char* name, uint32_t& size);
const void* MapFileW(const char16_t* name, uint32_t& size);
// Releases a view from MapFile; nothing for an unknown pointer.
void UnmapFile(const void* view);
// The size recorded for a view from MapFile, or 0 for an unknown pointer.
uint32_t GetMappedSize(const void* view);
// True when the pointer is the start of a view from MapFile.
bool IsMappedView(const void* view);
// How many views are held now.
int CountMappedFiles();

} // namespace mv::core
