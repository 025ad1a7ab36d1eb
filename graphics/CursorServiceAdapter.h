#pragma once

#include "gui/CursorService.h"

namespace mv::gui
{

class CCursorManager;

// The GUI's cursor seam over the cursor manager: every call goes to the manager, which owns the
// rules (which moves reset the cursor, what blocks the mouse, what an unknown id does).
class CCursorServiceAdapter : public CCursorService
{
public:
    // Null: the process's manager, reached at each call so that it is made on first use.
    explicit CCursorServiceAdapter(CCursorManager* manager = nullptr) : m_Manager(manager) {}

    bool IsMouseInputBlocked() const override;
    void SetMousePosition(const core::CPoint& designPoint) override;
    void SetCursor(int32_t cursorId) override;
    void Update() override;

private:
    CCursorManager& Manager() const;

    CCursorManager* m_Manager;
};

// Makes the GUI use the process's cursor manager, through an adapter that lives as long as the
// process.
void InstallCursorService();

} // namespace mv::gui
