#include "graphics/SystemCursor.h"

#include "core/SystemIntegration.h"

namespace mv::gui
{

CSystemCursor::CSystemCursor(uint32_t id, const char16_t* fileName) : m_Id(id), m_FileName(fileName) {}

CSystemCursor& CSystemCursor::operator=(const CSystemCursor& other)
{
    m_Id = other.m_Id;
    CopyFileName(other.m_FileName);
    return *this;
}

void CSystemCursor::CopyFileName(const FileName& fileName)
{
    // The name is a fixed block; copying the block keeps its cached hash with it.
    m_FileName = fileName;
}

core::SSystemCursor CSystemCursor::ToHostCursor() const
{
    core::SSystemCursor cursor;
    cursor.id = m_Id;
    cursor.name = m_FileName.CStr();
    return cursor;
}

} // namespace mv::gui
