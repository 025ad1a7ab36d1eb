/*
 * Disk access for paths in data-path form: narrow and wide names have '\' replaced by '/' before
 * they reach fopen or the platform calls, and wide names are converted to UTF-8 first. FindFiles
 * splits a mask into a folder and a file pattern, resolves the folder case-insensitively, lists it
 * and keeps the entries the pattern matches. The access-granting calls only write a log line.
 */
#include "core/Files.h"

#include "core/DataPath.h"
#include "core/Log.h"
#include "core/Path.h"
#include "core/TextConversion.h"
#include "platform/FileOps.h"

namespace mv::core
{

namespace
{

char16_t FoldCase(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// '*' any run of characters, '?' one character; "*.*" any name, as on the original platform.
bool MatchesMask(const std::u16string& name, const std::u16string& mask)
{
    if (mask == u"*.*")
        return true;
    // Matching with one backtrack point: star holds the last '*' seen in the mask and resume the
    // name position it covers up to. On a mismatch the '*' takes one more character and matching
    // restarts. Example: name "ab.xml" with mask "*.xml". The '*' first covers nothing, and 'a'
    // fails against '.'. The '*' then grows over "a" and then "ab", after which ".xml" matches.
    size_t n = 0;
    size_t m = 0;
    size_t star = std::u16string::npos;
    size_t resume = 0;
    while (n < name.size())
    {
        if (m < mask.size() && (mask[m] == u'?' || FoldCase(mask[m]) == FoldCase(name[n])))
        {
            ++n;
            ++m;
        }
        else if (m < mask.size() && mask[m] == u'*')
        {
            star = m++;
            resume = n;
        }
        else if (star != std::u16string::npos)
        {
            m = star + 1;
            n = ++resume;
        }
        else
            return false;
    }
    // Trailing stars may match nothing, so "ab*" matches "ab".
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

} // namespace

FILE* OpenFileW(const char16_t* name, const char16_t* mode)
{
    if (!name || !mode)
        return nullptr;
    return OpenFile(WideToUtf8(name).c_str(), WideToUtf8(mode).c_str());
}

FILE* OpenFile(const char* name, const char* mode)
{
    if (!name || !mode)
        return nullptr;
    return std::fopen(NormalizeDataPath(name).c_str(), mode);
}

int AccessFileW(const char16_t* name, int mode)
{
    return name ? AccessFile(WideToUtf8(name).c_str(), mode) : -1;
}

int AccessFile(const char* name, int mode)
{
    return name ? plat::AccessPath(NormalizeDataPath(name), mode) : -1;
}

bool RemoveFileW(const char16_t* name)
{
    return name && plat::RemoveFile(ToDiskPath(name));
}

void FindFiles(std::vector<std::u16string>& files, const char16_t* mask)
{
    if (!mask)
        return;
    std::u16string folder(mask);
    for (char16_t& c : folder)
    {
        if (c == u'\\')
            c = u'/';
    }
    const std::u16string pattern = FindFileName(folder.c_str());
    // A mask ending in '/' names a folder with no pattern and finds nothing.
    if (pattern.empty() || pattern.back() == u'/')
        return;
    folder.resize(folder.size() - pattern.size());
    std::string disk = ".";
    // A mask without a folder lists the working folder "."; a folder with no case-insensitive
    // match on disk ends the search with nothing appended.
    if (!folder.empty() && !ResolveDataPath(WideToUtf8(folder), disk))
        return;
    std::vector<plat::SFolderEntry> entries;
    if (!plat::ListFolder(disk, entries))
        return;
    // The folder as found on disk, so that the paths open even when the mask differs in case.
    std::u16string prefix = folder.empty() ? std::u16string() : Utf8ToWide(disk);
    if (!prefix.empty() && prefix.back() != u'/')
        prefix += u'/';
    for (const plat::SFolderEntry& entry : entries)
    {
        const std::u16string name = Utf8ToWide(entry.name);
        if (MatchesMask(name, pattern))
            files.push_back(prefix + name);
    }
}

void ListFiles(std::vector<std::u16string>& files, const char16_t* mask)
{
    FindFiles(files, mask);
}

void GrantAccess(const char16_t* path, bool inherit)
{
    SetEveryoneAccess(path, inherit);
}

void SetEveryoneAccess(const char16_t* path, bool inherit)
{
    // Opening a user's folders to every account would let others change saves and settings.
    (void)inherit;
    CLog::Instance().Write("core", 1, "%s stays private to its owner; no access granted to other users",
                           path ? WideToUtf8(path).c_str() : "");
}

} // namespace mv::core
