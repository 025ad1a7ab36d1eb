/*
 * Gives the puzzles shared steps on scene objects: hiding and showing through the hidden flag,
 * showing one part of a list, holding a clip paused at a chosen time, and setting the cursor
 * through the cursor manager singleton.
 */
#include "game/minigames/puzzles/PuzzleParts.h"

#include "anim/Clip.h"
#include "core/Point.h"
#include "graphics/CursorManager.h"
#include "quest/ClipObject.h"
#include "quest/SceneObject.h"

namespace game::parts
{

void Hide(qe::CSceneObject* part, EHide how)
{
    if (how == EHide::kFlagWord)
        part->SetFlags(qe::kObjectHidden);
    else
        part->AddFlags(qe::kObjectHidden);
}

void Show(qe::CSceneObject* part)
{
    part->RemoveFlags(qe::kObjectHidden);
}

bool IsHidden(const qe::CSceneObject* part)
{
    return part->HasFlags(qe::kObjectHidden);
}

void ShowOne(const std::vector<qe::CSceneObject*>& parts, int shown, EHide how)
{
    for (int i = 0; i < int(parts.size()); ++i)
    {
        if (i == shown)
            Show(parts[i]);
        else
            Hide(parts[i], how);
    }
}

void SeekClip(qe::CClipObject* clip, int ms)
{
    clip->Update();
    clip->GetClip().Seek(ms);
    // Paused so that the clip stays at ms rather than playing on.
    clip->GetClip().Pause();
}

void SeekAndUpdate(qe::CClipObject* clip, int ms)
{
    SeekClip(clip, ms);
    clip->Update();
}

void SetCursor(int id)
{
    mv::gui::CCursorManager::Instance().SetCursor(id);
}

} // namespace game::parts
