#pragma once

#include "quest/MinigameBase.h"

#include <functional>
#include <string>

namespace mv::core
{
class CPoint;
class CPointF;
} // namespace mv::core
namespace mv::graphics
{
class CRenderer;
}
namespace qe
{
class CAreaObject;
class CClipObject;
class CImageObject;
class CSceneObject;
class CSceneView;
class CStateBuffer;
class CStateReader;
} // namespace qe

namespace game
{

// The game's minigame: every puzzle and the hidden-object scene derive from it. The minigame manager
// activates it while its scene is shown and gives it frames, presses, mouse moves, releases and its
// part of the save game. Activate may come before Init (the manager activates a minigame as soon as
// the factory hands it over, and only then does its block call Init), so Activate touches only the
// view, the HUD and the minigame's own flags.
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
    // Presses, moves and releases of the left button in design units; true when handled.
    virtual bool OnMouseDown(const mv::core::CPoint& point);
    virtual bool OnMouseMove(const mv::core::CPoint& point);
    virtual bool OnMouseUp(const mv::core::CPoint& point);
    // The pointer went to something drawn over the minigame (the HUD, the window's buttons, a popup):
    // what lit up under it or followed it lets go, until the next move reaches the minigame again.
    virtual void OnMouseLeave();
    virtual void UpdateLayout();
    // The minigame's own record of the save game, at most 256 bytes.
    virtual void Save(qe::CStateBuffer& buffer);
    // False rejects the whole saved game.
    virtual bool Load(qe::CStateReader& reader);
    virtual void ShowHintText();
    // The game is being left: a move the player has made that still plays (a part turning, a piece
    // sliding, a delay running, the speed achievement's wait) ends at once, as it would have ended in
    // play, so that the solve it brings is kept. Nothing else changes.
    virtual void Settle();

    bool IsActive() const { return m_Active; }

    // The bytes a minigame's record may take in the save game.
    static constexpr uint32_t kMaxSaveRecord = 256;

protected:
    // Arguments. A record serves key K when its name contains K; the last such record counts.
    // Every argument record of the block, in order, as (name, value).
    void ForEachArgument(const std::function<void(const char*, const char*)>& visit) const;
    // The value of the last argument record whose name contains `key`, or null.
    const char* FindArgument(const char* key) const;
    // atoi of that value; `fallback` without one.
    int GetIntArgument(const char* key, int fallback = 0) const;
    // atof of that value; `fallback` without one.
    float GetFloatArgument(const char* key, float fallback = 0.0f) const;
    // The object of the minigame's scene named by that value, or null (quiet: for optional objects
    // such as "hint_obj" and "area_text").
    qe::CSceneObject* GetObjectArgument(const char* key) const;

    // Typed lookups in the minigame's scene, for the objects a puzzle needs: a missing or
    // differently typed object shows the quest engine's error box and gives the level's null object
    // of the type, never a null pointer (null only for a minigame without a scene).
    qe::CImageObject* GetImage(const char* id) const;
    qe::CClipObject* GetClip(const char* id) const;
    qe::CAreaObject* GetArea(const char* id) const;
    // The same for numbered parts: `prefix` followed by the decimal `index` ("circle_", 1: "circle_1").
    qe::CImageObject* GetImage(const char* prefix, int index) const;
    qe::CClipObject* GetClip(const char* prefix, int index) const;
    qe::CAreaObject* GetArea(const char* prefix, int index) const;
    // Quiet lookups for optional objects: null when the object is missing or of another type, with
    // no error box. FindObject takes an object of any type.
    qe::CSceneObject* FindObject(const char* id) const;
    qe::CImageObject* TryGetImage(const char* id) const;
    qe::CClipObject* TryGetClip(const char* id) const;
    qe::CAreaObject* TryGetArea(const char* id) const;
    static std::string NumberedId(const char* prefix, int index);

    // Has the game store the level's state now, so that the next save holds it.
    void StoreLevelState() const;

    // Converts a design point to a scene point of the view received in Activate.
    mv::core::CPoint ToScene(const mv::core::CPoint& point) const;
    // The same without truncating, for puzzles that measure distances from scene points.
    mv::core::CPointF ToSceneF(const mv::core::CPoint& point) const;

    // Through the minigames' host, which plays it in the running game.
    static void PlaySound(const char* name);

    bool m_Active = false;
    qe::CSceneObject* m_HintObject = nullptr;
    qe::CSceneView* m_View = nullptr;
};

} // namespace game
