#pragma once

#include "quest/MinigameBase.h"

#include <functional>

namespace mv::core
{
class CPoint;
}
namespace mv::graphics
{
class CRenderer;
}
namespace qe
{
class CAreaObject;
class CImageObject;
class CSceneObject;
class CSceneView;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

// The game's minigame: every puzzle and the hidden-object scene derive from it. The minigame manager
// activates it while its scene is shown and gives it frames, presses, mouse moves and its part of the
// save game. Activate may come before Init (the manager activates a minigame as soon as the factory
// hands it over, and only then does its block call Init), so Activate touches only the view, the HUD
// and the minigame's own flags.
class CMinigame : public qe::CMinigameBase
{
public:
    CMinigame();
    ~CMinigame() override;

    qe::CSceneObject* GetHintTarget(const char* item) override;
    void Solve() override;
    qe::CSceneObject* GetCheatTarget() override;

    virtual void Activate(qe::CSceneView* view);
    virtual void Deactivate();
    virtual void Update();
    virtual void Render(mv::graphics::CRenderer& renderer);
    // Presses and moves in design units; true when handled.
    virtual bool OnMouseDown(const mv::core::CPoint& point);
    virtual bool OnMouseMove(const mv::core::CPoint& point);
    virtual void UpdateLayout();
    // The minigame's own record of the save game, at most 256 bytes.
    virtual void Save(qe::CStateBuffer& buffer);
    // False rejects the whole saved game.
    virtual bool Load(qe::CStateReader& reader);
    virtual void ShowHintText();

    bool IsActive() const { return m_Active; }

    // The bytes a minigame's record may take in the save game.
    static constexpr uint32_t kMaxSaveRecord = 256;

protected:
    // Every argument record of the block, in order, as (name, value).
    void ForEachArgument(const std::function<void(const char*, const char*)>& visit) const;
    // The value of the last argument record whose name contains `key`, or null.
    const char* FindArgument(const char* key) const;
    // atoi of that value; `fallback` without one.
    int GetIntArgument(const char* key, int fallback = 0) const;
    // The object of the minigame's scene named by that value, or null.
    qe::CSceneObject* GetObjectArgument(const char* key) const;

    // Typed lookups in the minigame's scene: a missing or differently typed object shows the quest
    // engine's error and gives its null object, never a null pointer.
    qe::CImageObject* GetImage(const char* id) const;
    qe::CAreaObject* GetArea(const char* id) const;
    // The same for numbered parts: `prefix` followed by the decimal `index`.
    qe::CImageObject* GetImage(const char* prefix, int index) const;

    // Converts a design point to a scene point of the view received in Activate.
    mv::core::CPoint ToScene(const mv::core::CPoint& point) const;

    static void PlaySound(const char* name);

    bool m_Active = false;
    qe::CSceneObject* m_HintObject = nullptr;
    qe::CSceneView* m_View = nullptr;
};

} // namespace game
