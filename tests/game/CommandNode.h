#pragma once

#include "core/FixedString.h"
#include "quest/ScriptRecords.h"

#include <initializer_list>
#include <string>

namespace mvtest
{

// A script command's node as a quest file gives it: arguments named `keyPrefix`1, 2... in order.
inline qe::SCommandNode CommandNode(const char* name, const char* keyPrefix,
                                    std::initializer_list<const char*> arguments)
{
    qe::SCommandNode node;
    node.m_Name = name;
    int position = 1;
    for (const char* argument : arguments)
    {
        const std::string key = keyPrefix + std::to_string(position++);
        node.m_Arguments.push_back({mv::core::CFixedString(key.c_str()), mv::core::CFixedString(argument)});
    }
    return node;
}

} // namespace mvtest
