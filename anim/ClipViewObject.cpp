/*
 * Wraps a nested CClip as a clip object. The keypoint-driven setters forward straight to the
 * nested clip. Each playback call runs the base class's keypoint handling first and then the same
 * call on the nested clip, so both timelines follow one time. The size is kept only as the nested
 * clip's width and height.
 */
#include "anim/ClipViewObject.h"

#include <cmath>

namespace mv::misc::anim
{

using mv::core::CPointF;
using mv::core::CQuad;

CClipViewObject::CClipViewObject(const mv::core::CFixedString& clipId)
{
    SetClip(clipId);
}

void CClipViewObject::SetClip(const mv::core::CFixedString& clipId)
{
    m_ClipId = clipId;
    m_Clip.Load(clipId, true);
}

void CClipViewObject::Draw(mv::graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Clip.Draw(renderer);
}

void CClipViewObject::SetQuad(const CQuad& quad)
{
    // Only the extent between corners 0 and 2 is kept: corners (-10,-5) and (10,5) give 20 × 10,
    // and any offset of the quad is lost.
    m_Clip.SetSize(std::fabs(quad.corners[2].x - quad.corners[0].x),
                   std::fabs(quad.corners[2].y - quad.corners[0].y));
}

CQuad CClipViewObject::GetQuad() const
{
    const CPointF size = m_Clip.GetSize();
    // Rebuilt as a centred quad from the size, so a quad that was set off-centre reads back
    // centred.
    return CQuad(-size.x / 2.0f, -size.y / 2.0f, size.x, size.y);
}

void CClipViewObject::ResetQuad()
{
    const CPointF size = m_Clip.GetRectSize();
    SetQuad(CQuad(-size.x / 2.0f, -size.y / 2.0f, size.x, size.y));
}

void CClipViewObject::LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths)
{
    // The nested clip is set first, so whatever the base load applies through the overrides goes
    // to the new clip.
    SetClip(reinterpret_cast<const SClipViewData*>(record->TypeData())->m_Clip);
    CClipObject::LoadFromRecord(record, paths);
}

void CClipViewObject::SetMuted(bool muted)
{
    CClipObject::SetMuted(muted);
    m_Clip.SetMuted(muted);
}

void CClipViewObject::StopSounds()
{
    CClipObject::StopSounds();
    m_Clip.StopSounds();
}

void CClipViewObject::Seek(int32_t ms, bool apply, const CClipTransform& transform)
{
    CClipObject::Seek(ms, apply, transform);
    // The nested clip gets the same ms as the object's own timeline.
    m_Clip.Seek(ms);
}

void CClipViewObject::SetTime(int32_t ms, bool apply, const CClipTransform& transform)
{
    CClipObject::SetTime(ms, apply, transform);
    m_Clip.SetTime(ms);
}

void CClipViewObject::Play()
{
    CClipObject::Play();
    m_Clip.Play();
}

void CClipViewObject::Pause()
{
    CClipObject::Pause();
    m_Clip.Pause();
}

void CClipViewObject::Stop()
{
    CClipObject::Stop();
    m_Clip.Stop();
}

} // namespace mv::misc::anim
