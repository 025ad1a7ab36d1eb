/*
 * Walks `data` recursively and rebuilds each regular file under `target` at the same relative
 * path, copying XML and symlinking the rest; the first error stops the walk and makes the result
 * false.
 */
#include "tests/support/DataCopy.h"

namespace mvtest
{

bool CopyDataWithoutDumps(const std::filesystem::path& data, const std::filesystem::path& target)
{
    namespace fs = std::filesystem;
    // Absolute, so each symlink made below names its source from wherever the link lies.
    const fs::path source = fs::absolute(data);
    std::error_code error;
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error))
    {
        const fs::path& path = it->path();
        if (!it->is_regular_file() || path.extension() == ".bindump")
            continue;
        const fs::path copy = target / fs::relative(path, source, error);
        if (!error)
            fs::create_directories(copy.parent_path(), error);
        if (error)
            break;
        if (path.extension() == ".xml")
            fs::copy_file(path, copy, fs::copy_options::overwrite_existing, error);
        else
            fs::create_symlink(path, copy, error);
    }
    return !error;
}

} // namespace mvtest
