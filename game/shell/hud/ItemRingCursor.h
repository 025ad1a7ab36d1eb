#pragma once

#include "core/FixedString.h"
#include "core/Point.h"

namespace mv::graphics
{
class CRenderer;
class CTexture;
} // namespace mv::graphics
namespace mv::misc::anim
{
class CClip;
}
namespace qe
{
class CLevel;
class CSceneObject;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

// The item the player carries on the pointer to use it somewhere: a ring that follows the pointer
// with the item's picture scaled into it. The carried item is a scene object of the current level.
class CItemRingCursor
{
public:
    CItemRingCursor();
    CItemRingCursor(const CItemRingCursor&) = delete;
    CItemRingCursor& operator=(const CItemRingCursor&) = delete;

    // The picture is the object drawn in the ring (for a group its "__cursor" or "__inv" child);
    // with hide the object itself is hidden in its scene until the ring lets it go.
    void TakeObject(qe::CSceneObject* object, qe::CSceneObject* picture, bool hide);
    void Take(qe::CSceneObject* object, bool hide) { TakeObject(object, object, hide); }
    // Lets the item go, showing it again in its scene when the ring hid it.
    void Clear();
    // Empties the ring without showing the object when it carries an object of that full path.
    bool Forget(qe::CSceneObject* object);
    // Forgets an item of a level that is being replaced, without touching it.
    void DropLevel(const qe::CLevel* level);

    bool IsEmpty() const { return m_Object == nullptr; }
    qe::CSceneObject* GetObject() const { return m_Object; }
    mv::core::CFixedString GetObjectName() const;
    qe::CSceneObject* GetPicture() const { return m_Picture; }
    bool HasHiddenObject() const { return m_HidObject; }

    void Update();
    void Render(mv::graphics::CRenderer& renderer);
    void Save(qe::CStateBuffer& buffer) const;
    bool Load(qe::CStateReader& reader, qe::CLevel* level);

private:
    // Where the ring's centre goes: the system pointer in design units plus the offset.
    mv::core::CPoint RingCentre(mv::graphics::CRenderer& renderer) const;
    void Empty();

    qe::CSceneObject* m_Object = nullptr;
    qe::CSceneObject* m_Picture = nullptr;
    mv::misc::anim::CClip* m_PictureClip = nullptr;
    mv::graphics::CTexture* m_PictureTexture = nullptr;
    mv::graphics::CTexture* m_Ring = nullptr;
    bool m_HidObject = false;
    mv::core::CPoint m_Offset{70, 70};
};

} // namespace game
