/*
 * Plays a scene object's video from its record. Load copies placement, colour and flags from the
 * record. Play opens the video through the opaque or translucent factory, Update advances it and
 * closes a one-shot video at its end, and Render draws it centred on its position. The started
 * flag is kept apart from whether a video is open, so Suspend and ResumeIfStarted can close and
 * reopen the video, and the save-state word carries that flag above the object flags.
 */
#include "quest/VideoObject.h"

#include "core/Matrix3.h"
#include "core/Point.h"
#include "graphics/Renderer.h"
#include "graphics/video/Video.h"
#include "graphics/video/VideoFactory.h"
#include "quest/ImageObject.h"
#include "quest/QuestRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

namespace qe
{

namespace
{

// This bit lies above the low 16 flag bits, so LoadState can split the word back apart.
constexpr uint32_t kStartedBit = 0x40000000;

} // namespace

CVideoObject::CVideoObject(CScene* scene) : CSceneObject(scene) {}

// A copy shares the record and the state, never the open video.
CVideoObject::CVideoObject(const CVideoObject& other)
    : CSceneObject(other), m_VideoFlags(other.m_VideoFlags), m_Params(other.m_Params),
      m_Position(other.m_Position), m_Size(other.m_Size), m_Angle(other.m_Angle), m_Color(other.m_Color)
{
}

CVideoObject::~CVideoObject()
{
    Close();
}

std::unique_ptr<CSceneObject> CVideoObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CVideoObject(*this));
}

void CVideoObject::Load(const SObjectRecord& record)
{
    SetRecord(&record);
    m_Params = &record.m_Video;
    m_Position = m_Params->m_Offset;
    m_Size = m_Params->m_Size;
    m_Angle = m_Params->m_Angle;
    m_Color = m_Params->m_Color;
    // An alpha video id selects the translucent factory in Play, and autoplay sets kStarted before
    // any Play.
    m_VideoFlags = static_cast<uint16_t>(
        (m_Params->m_AlphaVideoId.IsEmpty() ? 0 : kHasAlpha) | (m_Params->m_Autoplay ? kStarted : 0) |
        (m_Params->m_FlipH ? kMirrorH : 0) | (m_Params->m_FlipV ? kMirrorV : 0));
}

bool CVideoObject::IsLooped() const
{
    return m_Params && m_Params->m_Loop;
}

void CVideoObject::Close()
{
    if (!m_Video)
        return;
    m_Video->Close();
    delete m_Video;
    m_Video = nullptr;
}

void CVideoObject::Play()
{
    // Only a looped video is marked started here, so Suspend keeps it marked for resuming.
    if (IsLooped())
        m_VideoFlags |= kStarted;
    Close();
    if (!m_Params)
        return;
    bool ok = true;
    m_Video = (m_VideoFlags & kHasAlpha)
                  ? mv::graphics::CreateTranslucentVideo(m_Params->m_VideoId.CStr(),
                                                         m_Params->m_AlphaVideoId.CStr(), &ok)
                  : mv::graphics::CreateOpaqueVideo(m_Params->m_VideoId.CStr(), &ok);
    if (!ok)
    {
        // The factory has reported the file; a video that did not open is not kept.
        delete m_Video;
        m_Video = nullptr;
        return;
    }
    // A null video is tolerated, because every later method checks m_Video first.
    if (m_Video)
        m_Video->SetLooping(IsLooped());
}

void CVideoObject::Stop()
{
    m_VideoFlags &= static_cast<uint16_t>(~kStarted);
    Close();
}

void CVideoObject::ResumeIfStarted()
{
    if (IsStarted())
        Play();
}

void CVideoObject::Suspend()
{
    Close();
    // A one-shot video loses its started mark, while a looped one keeps it.
    if (!IsLooped())
        m_VideoFlags &= static_cast<uint16_t>(~kStarted);
}

uint32_t CVideoObject::GetDuration() const
{
    return m_Video ? m_Video->GetDuration() : 0;
}

uint32_t CVideoObject::GetPlayPosition() const
{
    return m_Video ? m_Video->GetPosition() : 0;
}

void CVideoObject::Update()
{
    if (!m_Video)
        return;
    // A one-shot video at a position equal to its duration is closed, and its started flag is left
    // set.
    if (!IsLooped() && m_Video->GetPosition() >= m_Video->GetDuration())
    {
        Close();
        return;
    }
    m_Video->Update();
}

bool CVideoObject::HitTest(const mv::core::CPoint& point)
{
    // Without an open video there is no hit; otherwise the video's pixel size is placed the way
    // image objects are.
    if (!m_Video)
        return false;
    const mv::core::CPointF rectangle(static_cast<float>(m_Video->GetWidth()),
                                      static_cast<float>(m_Video->GetHeight()));
    mv::core::CPointF p;
    return CImageObject::ToPlacedRectangle(mv::core::CPointF(point), m_Position, m_Angle, m_Size, rectangle,
                                           p);
}

void CVideoObject::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_Video)
        return;
    const bool mirrorH = (m_VideoFlags & kMirrorH) != 0;
    const bool mirrorV = (m_VideoFlags & kMirrorV) != 0;
    // Position (100,50) and size (40,20) draw from (80,40).
    if (!mirrorH && !mirrorV && CImageObject::IsUnrotated(m_Angle))
    {
        m_Video->Draw(&renderer, m_Position.x - m_Size.x / 2, m_Position.y - m_Size.y / 2, m_Size.x, m_Size.y,
                      m_Color);
        return;
    }
    renderer.PushTransform();
    // Drawing at minus half the size under this transform centres the mirrored, rotated video on
    // m_Position.
    renderer.MultiplyTransform(mv::core::Matrix3::Scaling(mirrorH ? -1.0f : 1.0f, mirrorV ? -1.0f : 1.0f) *
                               mv::core::Matrix3::Rotation(m_Angle) *
                               mv::core::Matrix3::Translation(m_Position.x, m_Position.y));
    m_Video->Draw(&renderer, -m_Size.x / 2, -m_Size.y / 2, m_Size.x, m_Size.y, m_Color);
    renderer.PopTransform();
}

void CVideoObject::SaveState(CStateBuffer& buffer) const
{
    buffer.WriteI64(GetGuid());
    // No play position is saved, only whether the video was started.
    buffer.WriteU32(GetFlags() | (IsStarted() ? kStartedBit : 0u));
}

bool CVideoObject::LoadState(CStateReader& reader)
{
    if (!LoadGuid(reader))
        return false;
    const uint32_t word = reader.ReadU32();
    if (reader.IsFailed())
        return false;
    // No video is opened here; playing it again needs ResumeIfStarted.
    if (word & kStartedBit)
        m_VideoFlags |= kStarted;
    else
        m_VideoFlags &= static_cast<uint16_t>(~kStarted);
    SetFlags(static_cast<uint16_t>(word & 0xFFFF));
    return true;
}

} // namespace qe
