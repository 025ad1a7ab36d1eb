/*
 * Forwards each cursor-service call to a cursor manager. That is the one given at construction, or
 * else the process's manager, looked up again on every call.
 */
#include "graphics/CursorServiceAdapter.h"

#include "graphics/CursorManager.h"

namespace mv::gui
{

CCursorManager& CCursorServiceAdapter::Manager() const
{
    return m_Manager != nullptr ? *m_Manager : CCursorManager::Instance();
}

bool CCursorServiceAdapter::IsMouseInputBlocked() const
{
    return Manager().IsMouseInputBlocked();
}

void CCursorServiceAdapter::SetMousePosition(const core::CPoint& designPoint)
{
    Manager().SetMousePosition(designPoint);
}

void CCursorServiceAdapter::SetCursor(int32_t cursorId)
{
    Manager().SetCursor(cursorId);
}

void CCursorServiceAdapter::Update()
{
    Manager().Update();
}

void InstallCursorService()
{
    // A function-local static is built on the first install and kept until process exit, so the
    // pointer handed to SetCursorService stays valid.
    static CCursorServiceAdapter service;
    SetCursorService(&service);
}

} // namespace mv::gui
