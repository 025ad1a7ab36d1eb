/*
 * Carries allocation callers through a one-word text field and back. JoinCallers writes each
 * caller's frames as hexadecimal offsets; NameCallers splits such a word and names every distinct
 * offset with a single addr2line run over the program. It then counts identical named callers and
 * lists them by count, leaving as hexadecimal any offset addr2line cannot name.
 */
#include "tests/bench/AllocationCallers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace mvbench
{

namespace
{

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
    {
        // Empty parts are dropped, so separators at the ends or doubled give no empty entries.
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

// "ns::CClass::Method(int, float) const" as "ns::CClass::Method": the parameters and what follows
// them say little in a list of callers.
std::string WithoutParameters(const std::string& name)
{
    const size_t end = name.rfind(')');
    if (end == std::string::npos)
        return name;
    // Walks back from the last ')' counting nested pairs: in "F(std::function<void(int)>) const"
    // the inner "(int)" is skipped and "F" returned. Without a matching '(' the name comes back
    // whole.
    int depth = 0;
    for (size_t i = end + 1; i-- > 0;)
    {
        if (name[i] == ')')
            ++depth;
        else if (name[i] == '(' && --depth == 0)
            return name.substr(0, i);
    }
    return name;
}

// The function of each offset, by one run of addr2line over them all.
std::map<std::string, std::string> FunctionNames(const std::set<std::string>& offsets,
                                                 const std::string& program)
{
    std::map<std::string, std::string> names;
    // Without an address addr2line would read them from the input.
    if (offsets.empty())
        return names;
    // Offsets are passed as arguments in set order; the reading loop below walks the same set, so
    // the n-th pair of output lines belongs to the n-th offset.
    std::string command = "addr2line -C -f -e '" + program + "'";
    for (const std::string& offset : offsets)
        command += " 0x" + offset;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return names;
    char function[4096], place[4096];
    for (const std::string& offset : offsets)
    {
        // With -f each address yields two lines, the function and then its file and line; a short
        // read ends the naming and leaves the later offsets unnamed.
        if (!std::fgets(function, sizeof(function), pipe) || !std::fgets(place, sizeof(place), pipe))
            break;
        std::string name(function);
        name.erase(name.find_last_not_of('\n') + 1);
        if (name != "??")
            names[offset] = WithoutParameters(name);
    }
    pclose(pipe);
    return names;
}

} // namespace

std::string JoinCallers(const std::vector<CAllocationCounter::SCaller>& callers)
{
    std::string joined;
    char offset[24];
    for (const CAllocationCounter::SCaller& caller : callers)
    {
        if (!joined.empty())
            joined += ',';
        // Frames end at the first zero or after kFrames; frames 0x1a2b and 0x3c4d give
        // "1a2b>3c4d".
        for (int i = 0; i < CAllocationCounter::SCaller::kFrames && caller.frames[i] != 0; ++i)
        {
            std::snprintf(offset, sizeof(offset), i == 0 ? "%zx" : ">%zx", size_t(caller.frames[i]));
            joined += offset;
        }
    }
    return joined.empty() ? "-" : joined;
}

std::vector<SCallerCount> NameCallers(const std::string& joined, const std::string& program)
{
    std::vector<std::vector<std::string>> callers;
    std::set<std::string> offsets;
    // "-" stands for no callers and becomes an empty list.
    for (const std::string& caller : Split(joined == "-" ? std::string() : joined, ','))
    {
        callers.push_back(Split(caller, '>'));
        offsets.insert(callers.back().begin(), callers.back().end());
    }
    const std::map<std::string, std::string> names = FunctionNames(offsets, program);
    std::map<std::string, int> counts;
    for (const std::vector<std::string>& caller : callers)
    {
        std::string frames;
        for (const std::string& offset : caller)
        {
            const auto name = names.find(offset);
            // For example, offsets 1a2b>3c4d where only 1a2b is named F give "F < 0x3c4d".
            frames += (frames.empty() ? "" : " < ") + (name == names.end() ? "0x" + offset : name->second);
        }
        ++counts[frames];
    }
    std::vector<SCallerCount> named;
    for (const auto& [frames, count] : counts)
        named.push_back(SCallerCount{count, frames});
    // The map orders callers by their text; the stable sort then puts higher counts first and
    // keeps ties in that order.
    std::stable_sort(named.begin(), named.end(),
                     [](const SCallerCount& a, const SCallerCount& b) { return a.count > b.count; });
    return named;
}

} // namespace mvbench
