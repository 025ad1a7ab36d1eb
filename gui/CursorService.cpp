/*
 * Holds one process-wide cursor service pointer: setting it replaces the old one, which is neither
 * owned nor deleted.
 */
#include "gui/CursorService.h"

namespace mv::gui
{

namespace
{

CCursorService* g_CursorService = nullptr;

} // namespace

void SetCursorService(CCursorService* service)
{
    g_CursorService = service;
}

CCursorService* GetCursorService()
{
    return g_CursorService;
}

} // namespace mv::gui
