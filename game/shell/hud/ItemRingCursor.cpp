/*
 * Carries one taken scene object on the pointer. TakeObject works out the picture to draw (a
 * group's "__cursor" or "__inv" child), can hide the object in its scene, and keeps the picture's
 * clip or texture. Render draws the ring texture at the pointer and fits that picture inside it.
 * Clear shows a hidden object again before emptying the ring, while Forget and DropLevel only drop
 * the pointers. Save writes the object and picture paths only when the ring hid the object, and
 * Load resolves those paths in the level but leaves the ring empty.
 */
#include "game/shell/hud/ItemRingCursor.h"

#include "anim/Clip.h"
#include "core/Application.h"
#include "core/Matrix3.h"
#include "core/MessageBox.h"
#include "core/RectF.h"
#include "core/SystemIntegration.h"
#include "game/shell/GameWindow.h"
#include "game/shell/hud/HudHelpers.h"
#include "graphics/CursorManager.h"
#include "graphics/Renderer.h"
#include "graphics/Texture.h"
#include "graphics/TextureManager.h"
#include "quest/ClipObject.h"
#include "quest/GroupObject.h"
#include "quest/ImageObject.h"
#include "quest/Level.h"
#include "quest/Scene.h"
#include "quest/SceneObject.h"
#include "quest/StateBuffer.h"
#include "quest/StateReader.h"

#include <algorithm>

namespace game
{

namespace
{
// The tutorial step that waits for the first item on the pointer.
constexpr int32_t kTakeTutorialStep = 6;
// Largest share of the ring's size the picture may fill. With a 100-px ring, a clip may be at most
// 60 px across and a texture at most 70 px.
constexpr float kClipShare = 0.6f;
constexpr float kTextureShare = 0.7f;

// A null object gives an empty path, which Load reads as nothing carried.
mv::core::CFixedString PathOf(const qe::CSceneObject* object)
{
    return mv::core::CFixedString(object ? object->GetFullName().c_str() : "");
}
} // namespace

CItemRingCursor::CItemRingCursor()
{
    // The ring texture is looked up once. When it is missing, Render uses ring sizes of zero.
    m_Ring = mv::graphics::CTextureManager::Instance().FindTexture("gui_cursors_pointer_item_ring");
}

void CItemRingCursor::TakeObject(qe::CSceneObject* object, qe::CSceneObject* picture, bool hide)
{
    // The sound and the tutorial step come before the null checks, so they happen even when
    // nothing is taken.
    hud::PlaySound("gui_take_cursor");
    CGameWindow* window = CGameWindow::GetCurrent();
    if (window && window->GetTutorialStep() == kTakeTutorialStep)
        window->ShowNextTutorial();
    if (!object || !picture)
        return;
    // For a group, the "__cursor" child is preferred and "__inv" is the fallback. When a group has
    // neither, a message is shown and the ring keeps what it had.
    if (picture->GetType() == qe::kTypeGroup)
    {
        const auto* group = static_cast<const qe::CGroupObject*>(picture);
        qe::CSceneObject* child = group->FindChild("__cursor");
        picture = child ? child : group->FindChild("__inv");
        if (!picture)
        {
            mv::diag::ShowMessageBoxF("Error", "Group '%s' doesn't contain __inv child.", group->GetId());
            return;
        }
    }
    // The earlier item is let go first, so it is shown again if the ring hid it. This comes before
    // the new object is hidden, so taking the same object twice still leaves it hidden.
    if (!IsEmpty())
        Clear();
    if (hide)
        object->AddFlags(qe::kObjectHidden);
    m_HidObject = hide;
    m_Picture = picture;
    // Only an image or clip picture records the object. With any other picture type m_Object stays
    // null and IsEmpty stays true.
    if (picture->GetType() == qe::kTypeImage)
    {
        m_Object = object;
        m_PictureTexture = static_cast<qe::CImageObject*>(picture)->GetTexture();
    }
    else if (picture->GetType() == qe::kTypeClip)
    {
        m_Object = object;
        m_PictureClip = &static_cast<qe::CClipObject*>(picture)->GetClip();
    }
}

void CItemRingCursor::Clear()
{
    if (m_Object && m_HidObject)
        m_Object->RemoveFlags(qe::kObjectHidden);
    Empty();
}

bool CItemRingCursor::Forget(qe::CSceneObject* object)
{
    // Matches by full name, not by pointer, so an object that was looked up again from its path
    // still matches.
    if (!m_Object || !object || m_Object->GetFullName() != object->GetFullName())
        return false;
    Empty();
    return true;
}

void CItemRingCursor::DropLevel(const qe::CLevel* level)
{
    // A carried object with no scene is kept.
    if (m_Object && m_Object->GetScene() && m_Object->GetScene()->GetLevel() == level)
        Empty();
}

void CItemRingCursor::Empty()
{
    m_Object = nullptr;
    m_Picture = nullptr;
    m_PictureClip = nullptr;
    m_PictureTexture = nullptr;
    m_HidObject = false;
}

mv::core::CFixedString CItemRingCursor::GetObjectName() const
{
    return PathOf(m_Object);
}

void CItemRingCursor::Update()
{
    if (m_PictureClip)
        m_PictureClip->Update();
}

mv::core::CPoint CItemRingCursor::RingCentre(mv::graphics::CRenderer& renderer) const
{
    mv::core::CApplication* application = mv::core::CApplication::GetInstance();
    mv::core::CSystemIntegration* host = application ? application->GetSystemIntegration() : nullptr;
    // Without a system host, the cursor manager's position plus the offset is used.
    if (!host)
        return mv::gui::CCursorManager::Instance().GetMousePosition() + m_Offset;
    mv::core::CPoint window;
    host->GetCursorPos(window);
    host->ScreenToClient(window);
    const mv::core::CRectF viewport = renderer.GetViewportRect();
    const mv::core::CPointF scale = renderer.GetAspectK();
    // The pointer is clamped into the viewport and then scaled to design units. For example, with
    // viewport x 100 and width 800, a pointer at 1000 clamps to 900 and becomes 800; with an
    // aspect factor of 0.625 that is 1280, and the offset makes it 1350.
    const float x = std::clamp(float(window.x), viewport.x, viewport.x + viewport.width) - viewport.x;
    const float y = std::clamp(float(window.y), viewport.y, viewport.y + viewport.height) - viewport.y;
    return mv::core::CPoint(int(x / scale.x), int(y / scale.y)) + m_Offset;
}

void CItemRingCursor::Render(mv::graphics::CRenderer& renderer)
{
    if (!m_PictureClip && !m_PictureTexture)
        return;
    const mv::core::CPoint centre = RingCentre(renderer);
    const float ringWidth = m_Ring ? float(m_Ring->GetWidth()) : 0.0f;
    const float ringHeight = m_Ring ? float(m_Ring->GetHeight()) : 0.0f;
    const mv::core::CColor white;
    renderer.DrawImage(m_Ring,
                       mv::core::CRectF(float(centre.x) - ringWidth / 2, float(centre.y) - ringHeight / 2,
                                        ringWidth, ringHeight),
                       0, white);
    if (m_PictureClip)
    {
        const mv::core::CPointF size = m_PictureClip->GetSize();
        // The scale only ever shrinks the clip. A 200-px-wide clip in a 100-px ring gets 0.6 × 100
        // / 200 = 0.3, and a clip of zero size keeps scale 1.
        const float sx = size.x > 0 ? std::min(1.0f, kClipShare * ringWidth / size.x) : 1.0f;
        const float sy = size.y > 0 ? std::min(1.0f, kClipShare * ringHeight / size.y) : 1.0f;
        const mv::core::CPointF position = m_PictureClip->GetPosition();
        renderer.PushTransform();
        // Applied in reverse order: the clip's own position is first moved to the origin, then
        // scaled, then placed at the ring centre.
        renderer.MultiplyTransform(mv::core::Matrix3::Translation(float(centre.x), float(centre.y)));
        renderer.MultiplyTransform(mv::core::Matrix3::Scaling(sx, sy));
        renderer.MultiplyTransform(mv::core::Matrix3::Translation(-position.x, -position.y));
        m_PictureClip->Draw(renderer);
        renderer.PopTransform();
        return;
    }
    const float width = float(m_PictureTexture->GetWidth());
    const float height = float(m_PictureTexture->GetHeight());
    float scale = 1.0f;
    // One uniform scale, the smallest of the two fits, keeps the texture's aspect ratio. A 50-px
    // texture in a 100-px ring gives 1.4, which is capped at 1.
    if (width > 0 && height > 0)
        scale = std::min({1.0f, kTextureShare * ringWidth / width, kTextureShare * ringHeight / height});
    renderer.DrawImage(m_PictureTexture,
                       mv::core::CRectF(float(centre.x) - scale * width / 2,
                                        float(centre.y) - scale * height / 2, scale * width, scale * height),
                       0, white);
}

void CItemRingCursor::Save(qe::CStateBuffer& buffer) const
{
    // A ring that did not hide its object writes two empty paths.
    buffer.WriteFixedString(PathOf(m_HidObject ? m_Object : nullptr));
    buffer.WriteFixedString(PathOf(m_HidObject ? m_Picture : nullptr));
}

bool CItemRingCursor::Load(qe::CStateReader& reader, qe::CLevel* level)
{
    const mv::core::CFixedString objectPath = reader.ReadFixedString();
    const mv::core::CFixedString picturePath = reader.ReadFixedString();
    if (reader.IsFailed())
        return false;
    if (objectPath.IsEmpty())
        return true;
    qe::CSceneObject* object = level ? level->FindObjectByPath(objectPath.CStr()) : nullptr;
    if (!object)
        return false;
    // When the picture path is not found, the object is drawn as its own picture.
    qe::CSceneObject* picture = level->FindObjectByPath(picturePath.CStr());
    // A carried item goes back to its scene on load: the ring starts empty.
    TakeObject(object, picture ? picture : object, true);
    // TakeObject hid the object and set m_HidObject, so Clear shows the object again before
    // emptying the ring.
    Clear();
    return true;
}

} // namespace game
