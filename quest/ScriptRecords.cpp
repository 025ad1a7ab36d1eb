/*
 * Gives a command node's argument value by position, empty when out of range.
 */
#include "quest/ScriptRecords.h"

namespace qe
{

const char* SCommandNode::GetArgument(int index) const
{
    if (index < 0 || index >= GetArgumentCount())
        return "";
    return m_Arguments[static_cast<size_t>(index)].m_Value.CStr();
}

} // namespace qe
