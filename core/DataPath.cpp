/*
 * Maps data paths onto the disk. Backslashes become slashes, and a path that does not exist as
 * written is rebuilt component by component, taking the folder entry that matches ignoring ASCII
 * case. FindDataFile and EnumerateFolder both go through this resolution.
 */
#include "core/DataPath.h"

#include "platform/FileOps.h"

#include <algorithm>
#include <vector>

namespace mv::core
{

namespace
{

char FoldCase(char c)
{
    // Only ASCII A to Z fold; all other bytes, UTF-8 sequences included, must match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    // Example: Join("data", "a.png") and Join("data/", "a.png") both give "data/a.png", and an
    // empty folder leaves the name as it is.
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The name in `folder` that matches `component` ignoring case; the listing is sorted, so the
// choice is the same on every machine.
bool FindIgnoringCase(const std::string& folder, const std::string& component, std::string& match)
{
    std::vector<plat::SFolderEntry> entries;
    if (!plat::ListFolder(folder, entries))
        return false;
    for (const plat::SFolderEntry& entry : entries)
    {
        if (EqualsIgnoringCase(entry.name, component))
        {
            match = entry.name;
            return true;
        }
    }
    return false;
}

} // namespace

std::string NormalizeDataPath(const std::string& path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool ResolveDataPath(const std::string& path, std::string& resolved)
{
    const std::string normal = NormalizeDataPath(path);
    if (plat::PathExists(normal))
    {
        resolved = normal;
        return true;
    }
    // An absolute path starts from "/"; a relative one starts from the empty folder, which Join
    // leaves off.
    std::string current = !normal.empty() && normal[0] == '/' ? "/" : "";
    size_t start = current.size();
    // The <= lets the component after the last slash be taken, and empty components from doubled
    // or trailing slashes are skipped. Example: "Data\Gfx\A.PNG" resolves to "data/gfx/a.png" when
    // that is the spelling on disk.
    while (start <= normal.size())
    {
        size_t end = normal.find('/', start);
        if (end == std::string::npos)
            end = normal.size();
        const std::string component = normal.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        std::string candidate = Join(current, component);
        if (!plat::PathExists(candidate))
        {
            std::string match;
            // "." and ".." are never matched by case, so a path through them that does not exist
            // as written fails.
            if (component == "." || component == ".." || !FindIgnoringCase(current, component, match))
                return false;
            candidate = Join(current, match);
        }
        current = candidate;
    }
    // An empty path leaves current empty and resolves to nothing.
    if (current.empty())
        return false;
    resolved = current;
    return true;
}

bool FindDataFile(const std::string& path, std::string& resolved)
{
    uint64_t size = 0;
    // Only files of 1 to 0xFFFFFFFF bytes count as found, so an empty file or one too large for a
    // 32-bit size is treated as missing.
    return ResolveDataPath(path, resolved) && plat::GetFileSize(resolved, size) && size > 0 &&
           size <= 0xFFFFFFFFu;
}

void EnumerateFolder(const char* folder, EnumerateCallback callback, void* user)
{
    std::string prefix = NormalizeDataPath(folder ? folder : "");
    // The trailing slash makes the prefix a folder. The callback gets prefix plus the entry name:
    // the data path as given, not the resolved disk path.
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    std::string disk;
    if (!ResolveDataPath(prefix, disk))
        return;
    std::vector<plat::SFolderEntry> entries;
    if (!plat::ListFolder(disk, entries))
        return;
    for (const plat::SFolderEntry& entry : entries)
    {
        // Subfolders are neither reported nor entered.
        if (!entry.isFolder)
            callback((prefix + entry.name).c_str(), user);
    }
}

} // namespace mv::core
