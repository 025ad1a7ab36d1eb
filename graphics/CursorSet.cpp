/*
 * Keeps cursor descriptors in a fixed array of kCapacity slots. m_LastIndex is the last used slot,
 * so Count is m_LastIndex + 1 and -1 means empty.
 */
#include "graphics/CursorSet.h"

#include "core/Log.h"

namespace mv::gui
{

CCursorSet::CCursorSet()
{
    ResetLastIndex();
}

void CCursorSet::ResetLastIndex()
{
    m_LastIndex = -1;
}

void CCursorSet::DestroyDescriptors()
{
    // Overwrites every slot, not only the used ones, before marking the set empty.
    m_Descriptors.fill(CCursorDescriptor());
    ResetLastIndex();
}

bool CCursorSet::Add(const CCursorDescriptor& descriptor)
{
    // At capacity the descriptor is dropped and logged at level 3. The false return lets a caller
    // such as AddCursors stop adding.
    if (Count() >= kCapacity)
    {
        core::CLog::Instance().Write("graphics", 3, "Cursor set full, cursor %d not added",
                                     descriptor.GetId());
        return false;
    }
    ++m_LastIndex;
    At(m_LastIndex) = descriptor;
    return true;
}

CCursorDescriptor* CCursorSet::Find(int32_t id)
{
    for (int i = 0; i < Count(); ++i)
    {
        if (At(i).GetId() == id)
            return &At(i);
    }
    return nullptr;
}

} // namespace mv::gui
