/*
 * Wraps a library clip as a scene object with three flag bits: alpha hit testing and running come
 * from the record, and prepared is set by the first preparation. Preparing silently seeks the clip
 * to its start, or to the end of its longest one-shot part when it is running. Saved state is the
 * guid plus the state flags with a running bit added. Hit testing maps the point into the clip's
 * rectangle and, when the alpha flag is set, walks the visible parts and any nested clips down to
 * a texture pixel.
 */
#include "quest/ClipObject.h"

#include "anim/ClipViewObject.h"
#include "anim/ImageObject.h"
#include "core/Matrix3.h"
#include "core/Point.h"
#include "core/Quad.h"
#include "graphics/Texture.h"
#include "quest/ImageObject.h"
#include "quest/QuestRecords.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <cmath>
#include <cstring>

namespace qe
{

namespace
{

// This bit lies above the 16 bits of state flags, so SaveState can carry the running flag in the
// same word.
constexpr uint32_t kRunningBit = 0x40000000;
// Nested clip views are followed no deeper than the clip library nests them.
constexpr int kMaxDepth = mv::misc::anim::CClip::kMaxNesting;

} // namespace

CClipObject::CClipObject(CScene* scene) : CSceneObject(scene) {}

std::unique_ptr<CSceneObject> CClipObject::Clone() const
{
    return std::unique_ptr<CSceneObject>(new CClipObject(*this));
}

void CClipObject::Load(const SObjectRecord& record)
{
    SetRecord(&record);
    const SClipParams& params = record.m_Clip;
    m_Clip.Load(params.m_ClipId, true);
    // kPrepared starts clear here, so the next update or draw prepares the freshly loaded clip.
    m_Flags =
        static_cast<uint8_t>((params.m_UseAlpha ? kAlphaHitTest : 0) | (params.m_Running ? kRunning : 0));
    m_Clip.SetColor(params.m_Color);
    m_Clip.SetPosition(params.m_Offset);
    m_Clip.SetSize(params.m_Size);
    m_Clip.SetRotation(params.m_Angle);
    m_Clip.AddMirrorFlags((params.m_FlipH ? 1u : 0u) | (params.m_FlipV ? 2u : 0u));
}

void CClipObject::Prepare()
{
    m_Flags |= kPrepared;
    const bool muted = m_Clip.IsMuted();
    // The clip is muted while seeking so the seek and the time jump play no sound; the old mute
    // state is put back afterwards.
    m_Clip.SetMuted(true);
    m_Clip.Seek(0);
    const int32_t duration = GetDuration();
    // A clip whose parts all loop (duration -1) stays at its start even when it is running.
    if (IsRunning() && duration > 0)
        m_Clip.SetTime(duration);
    m_Clip.StopSounds();
    m_Clip.SetMuted(muted);
}

void CClipObject::PrepareOnce()
{
    if (!(m_Flags & kPrepared))
        Prepare();
}

void CClipObject::Update()
{
    PrepareOnce();
    if (IsRunning())
        m_Clip.Update();
}

void CClipObject::Render(mv::graphics::CRenderer& renderer)
{
    PrepareOnce();
    m_Clip.Draw(renderer);
}

void CClipObject::Play()
{
    m_Flags |= kRunning;
    // Stopping and seeking first makes a clip that is already running restart from 0.
    m_Clip.Stop();
    m_Clip.Seek(0);
    m_Clip.Play();
}

void CClipObject::Stop()
{
    m_Flags &= static_cast<uint8_t>(~kRunning);
    m_Clip.Stop();
}

int32_t CClipObject::GetDuration() const
{
    int32_t longest = -1;
    for (const mv::misc::anim::CClipObject* part : m_Clip.GetObjects())
    {
        // Only parts with loop mode 0 count: a one-shot part of 500 and a looping part of 1200
        // give 500.
        if (part->GetLoopMode() == 0 && part->GetDuration() > longest)
            longest = part->GetDuration();
    }
    return longest;
}

void CClipObject::SetSoundMuted(bool muted)
{
    if (m_Clip.IsMuted() != muted)
        m_Clip.SetMuted(muted);
    m_SoundMuted = muted ? 1 : 0;
}

void CClipObject::SaveState(CStateBuffer& buffer) const
{
    buffer.WriteI64(GetGuid());
    // E.g. flags 0x0005 on a running clip are saved as 0x40000005.
    buffer.WriteU32(GetFlags() | (IsRunning() ? kRunningBit : 0u));
}

bool CClipObject::LoadState(CStateReader& reader)
{
    if (!LoadGuid(reader))
        return false;
    const uint32_t word = reader.ReadU32();
    if (reader.IsFailed())
        return false;
    if (word & kRunningBit)
        m_Flags |= kRunning;
    else
        m_Flags &= static_cast<uint8_t>(~kRunning);
    // Only the low 16 bits are flags, so the running bit never reaches SetFlags.
    SetFlags(static_cast<uint16_t>(word & 0xFFFF));
    // A clip already prepared keeps the time it was set to, unless it was saved running.
    if (!(m_Flags & kPrepared) || IsRunning())
        Prepare();
    return true;
}

bool CClipObject::HitTest(const mv::core::CPoint& point)
{
    const mv::core::CPointF size = m_Clip.GetSize();
    const mv::core::CPointF rectangle = m_Clip.GetRectSize();
    if (size.x == 0.0f || size.y == 0.0f || rectangle.x == 0.0f || rectangle.y == 0.0f)
        return false;
    mv::core::CPointF p;
    // The point misses unless ToPlacedRectangle succeeds; without the alpha flag, that success
    // alone is a hit.
    if (!CImageObject::ToPlacedRectangle(mv::core::CPointF(point), m_Clip.GetPosition(), m_Clip.GetRotation(),
                                         size, rectangle, p))
        return false;
    if (!(m_Flags & kAlphaHitTest))
        return true;
    // The parts must stand where they first draw before their pixels are tested.
    PrepareOnce();
    const mv::core::CRectF& rect = m_Clip.GetRect();
    return IsClipPixelOpaque(m_Clip, p + mv::core::CPointF(rect.x, rect.y), 0);
}

bool CClipObject::IsClipPixelOpaque(const mv::misc::anim::CClip& clip, const mv::core::CPointF& p, int depth)
{
    const mv::core::CPointF size = clip.GetSize();
    // Recursion stops at the nesting limit, and a clip whose size is 0.1 or less on either axis
    // holds no hit.
    if (depth >= kMaxDepth || std::fabs(size.x) <= 0.1f || std::fabs(size.y) <= 0.1f)
        return false;
    for (const mv::misc::anim::CClipObject* part : clip.GetObjects())
    {
        if (!part->IsVisible())
            continue;
        if (std::strcmp(part->GetTypeName(), "clip") == 0)
        {
            const mv::misc::anim::CClip& inner =
                static_cast<const mv::misc::anim::CClipViewObject*>(part)->GetClip();
            mv::core::CPointF q;
            const mv::core::CRectF& rect = inner.GetRect();
            // A nested clip is entered only where its view part is hit; the point is mapped into
            // the inner clip's rectangle and tested one level deeper.
            if (part->HitTest(p) &&
                CImageObject::ToPlacedRectangle(p, inner.GetPosition(), inner.GetRotation(), inner.GetSize(),
                                                inner.GetRectSize(), q) &&
                IsClipPixelOpaque(inner, q + mv::core::CPointF(rect.x, rect.y), depth + 1))
                return true;
            continue;
        }
        if (std::strcmp(part->GetTypeName(), "image") != 0)
            continue;
        const auto* image = static_cast<const mv::misc::anim::CImageObject*>(part);
        mv::graphics::CTexture* texture = image->GetTexture();
        if (!texture || !mv::core::TransformedRectContains(image->GetTransform(), p))
            continue;
        const mv::core::CQuad quad = image->GetQuad();
        // The extent from corner 0 to corner 2 of the quad is taken as the image's drawn width and
        // height.
        const mv::core::CPointF d(std::fabs(quad.corners[2].x - quad.corners[0].x),
                                  std::fabs(quad.corners[2].y - quad.corners[0].y));
        if (d.x <= 0.1f || d.y <= 0.1f)
            continue;
        mv::core::CPointF q = p - image->GetPosition();
        q.Transform(mv::core::Matrix3::Rotation(-image->GetRotation()));
        // The point is taken relative to the image, unrotated, and scaled from drawn size to
        // texels about the texture centre: for a texture 64 wide drawn 128 wide, q.x of -32 gives
        // -32*64/128+32 = 16.
        q = mv::core::CPointF(q.x * texture->GetWidth() / d.x + texture->GetWidth() / 2,
                              q.y * texture->GetHeight() / d.y + texture->GetHeight() / 2);
        if (q.x < 0.0f || q.y < 0.0f || q.x >= texture->GetWidth() || q.y >= texture->GetHeight())
            continue;
        if (CImageObject::IsTexturePixelOpaque(*texture, texture->GetFrameAtTime(image->GetAnimationTime()),
                                               q))
            return true;
    }
    return false;
}

} // namespace qe
