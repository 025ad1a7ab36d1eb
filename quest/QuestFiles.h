#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qe
{

// A whole data file read through the file system into memory of our own; false when it is missing.
bool ReadDataFile(const char* name, std::vector<uint8_t>& bytes);
// The bytes as the whole of `path`, written atomically so that a failed write never leaves a cut
// dump behind, and readable by whoever runs the game; false (logged) when the file cannot be written.
bool WriteImageFile(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace qe
