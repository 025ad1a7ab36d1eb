#include "game/shell/hud/NotepadPanel.h"

#include "anim/Clip.h"

namespace game
{

CNotepadPanel::CNotepadPanel()
{
    for (int8_t& note : m_Notes)
        note = -1;
}

CNotepadPanel::~CNotepadPanel() = default;

void CNotepadPanel::AddNote(const char*) {}
void CNotepadPanel::Open() {}
void CNotepadPanel::Close() {}
void CNotepadPanel::Update() {}
void CNotepadPanel::Render(mv::graphics::CRenderer&) {}

bool CNotepadPanel::OnMouseDown(const mv::core::CPoint&)
{
    return false;
}

bool CNotepadPanel::OnMouseMove(const mv::core::CPoint&)
{
    return false;
}

void CNotepadPanel::Save(qe::CStateBuffer&) const {}

bool CNotepadPanel::Load(qe::CStateReader&)
{
    return true;
}

void CNotepadPanel::ShowNote() {}
void CNotepadPanel::DeleteClips() {}

} // namespace game
