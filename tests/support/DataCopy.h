#pragma once

#include <filesystem>

namespace mvtest
{

// Makes `target` a copy of the data folder `data` (the demo's as the build leaves it) for a test that
// edits its XML: every XML file copied, every other file linked, and no dump (".bindump"), since the
// loaders read a dump in place of the XML it was made from and would not see the edits.
bool CopyDataWithoutDumps(const std::filesystem::path& data, const std::filesystem::path& target);

} // namespace mvtest
