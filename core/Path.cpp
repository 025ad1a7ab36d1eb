/*
 * Helpers for wide (UTF-16) paths. Text is converted to UTF-8 and passed through NormalizeDataPath
 * before any platform call, while results for callers' fixed buffers go through CopyOut, which
 * refuses text that leaves no room for the terminator. Joining and splitting treat '/' and '\'
 * alike, and a path counts as absolute only when it begins with one of them.
 */
#include "core/Path.h"

#include "core/DataPath.h"
#include "core/TextConversion.h"
#include "platform/FileOps.h"

#include <algorithm>

namespace mv::core
{

namespace
{

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

std::u16string Text(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

// Join(u"data", u"/x.xml") gives "data/x.xml" and Join(u"data/", u"x") gives "data/x". A `more`
// made only of separators returns `path` unchanged.
std::u16string Join(const std::u16string& path, const std::u16string& more)
{
    size_t skip = 0;
    while (skip < more.size() && IsSeparator(more[skip]))
        ++skip;
    std::u16string result = path;
    if (!result.empty() && !IsSeparator(result.back()) && skip < more.size())
        result += u'/';
    result.append(more, skip, std::u16string::npos);
    return result;
}

bool CopyOut(char16_t* out, const std::u16string& text, size_t capacity)
{
    // The terminator needs its own slot, so a capacity of 260 takes at most 259 characters.
    if (text.size() >= capacity)
        return false;
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    return true;
}

} // namespace

std::string ToDiskPath(const char16_t* path)
{
    return NormalizeDataPath(WideToUtf8(Text(path)));
}

bool CombinePath(char16_t* out, const char16_t* directory, const char16_t* file)
{
    if (!out)
        return false;
    out[0] = 0;
    const std::u16string name = Text(file);
    // An empty result also counts as failure.
    const std::u16string result = !IsRelativePath(name.c_str()) ? name : Join(Text(directory), name);
    return !result.empty() && CopyOut(out, result, kMaxPath);
}

bool IsRelativePath(const char16_t* path)
{
    // Drive letters are not recognised, and null counts as relative.
    return !path || !IsSeparator(path[0]);
}

bool AppendPath(char16_t* buffer, const char16_t* more)
{
    // Join builds the result separately, so `buffer` stays untouched when it does not fit.
    return buffer && CopyOut(buffer, Join(Text(buffer), Text(more)), kMaxPath);
}

std::u16string AppendPath(const std::u16string& path, const std::u16string& more)
{
    return Join(path, more);
}

bool GetWorkingDirectory(char16_t* buffer)
{
    std::string folder;
    // An empty current folder counts as failure.
    return buffer && plat::GetCurrentFolder(folder) && !folder.empty() &&
           CopyOut(buffer, Utf8ToWide(folder), kWorkingDirectoryChars);
}

bool SetWorkingDirectory(const char16_t* path)
{
    return plat::SetCurrentFolder(ToDiskPath(path));
}

const char16_t* FindFileName(const char16_t* path)
{
    if (!path)
        return nullptr;
    const char16_t* name = path;
    for (const char16_t* at = path; *at; ++at)
    {
        // A separator followed by the terminator is ignored: "a/b/" yields "b/".
        if (IsSeparator(*at) && at[1] != 0)
            name = at + 1;
    }
    return name;
}

const char16_t* FindExtension(const char16_t* path)
{
    if (!path)
        return nullptr;
    const char16_t* name = FindFileName(path);
    const char16_t* dot = nullptr;
    const char16_t* at = name;
    for (; *at; ++at)
    {
        if (*at == u'.')
            dot = at;
        else if (IsSeparator(*at))
            dot = nullptr;
    }
    return dot ? dot : at;
}

bool PathExists(const char16_t* path)
{
    return path && plat::PathExists(ToDiskPath(path));
}

bool PathExists(const std::u16string& path)
{
    return PathExists(path.c_str());
}

bool MakeDirectories(const char16_t* path)
{
    const std::string disk = ToDiskPath(path);
    if (disk.empty() || plat::PathExists(disk))
        return false;
    // Every missing parent first, from the top down.
    for (size_t at = disk.find('/', 1); at != std::string::npos; at = disk.find('/', at + 1))
    {
        const std::string parent = disk.substr(0, at);
        if (!plat::IsFolder(parent) && !plat::MakeFolder(parent))
            return false;
    }
    return plat::IsFolder(disk) || plat::MakeFolder(disk);
}

bool RemoveFileSpec(char16_t* path)
{
    if (!path || !path[0] || !path[1])
        return false;
    int at = 0;
    while (path[at + 1])
        ++at;
    const int last = at;
    // "dir/file.xml" is cut at index 3 to give "dir"; a path with no separator ends up empty.
    for (; at >= 0; --at)
    {
        if (IsSeparator(path[at]))
        {
            if (at == last)
                return false;
            path[at] = 0;
            return true;
        }
    }
    path[0] = 0;
    return true;
}

} // namespace mv::core
