#pragma once

#include "quest/SceneObject.h"

#include <vector>

namespace qe
{

class CAreaObject;
class CClipObject;
class CImageObject;
class CVideoObject;

// A group of child objects that move, draw and save together. It owns its children.
class CGroupObject : public CSceneObject
{
public:
    explicit CGroupObject(CScene* scene);
    ~CGroupObject() override;

    void Update() override;
    // The first active child that is hit.
    bool HitTest(const mv::core::CPoint& point) override;
    int GetType() const override { return kTypeGroup; }
    std::unique_ptr<CSceneObject> Clone() const override;
    // Setters give every child the value; getters read the first child's (0 when empty).
    void SetPosition(float x, float y) override;
    mv::core::CPointF GetPosition() const override;
    mv::core::CPointF GetSize() const override;
    void SetSize(float width, float height) override;
    float GetAngle() const override;
    void SetAngle(float radians) override;
    // The base state, the child count, then each child's state.
    void SaveState(CStateBuffer& buffer) const override;
    // Reads to the reader's end, which must be where the group's state ends (it has no length).
    bool LoadState(CStateReader& reader) override;
    void Render(mv::graphics::CRenderer& renderer) override;
    uint32_t GetStateSize() const override;
    // Creates the children from the record's child records.
    void Load(const SObjectRecord& record) override;

    const std::vector<CSceneObject*>& GetChildren() const { return m_Children; }
    // The children the last loaded state held no record of: they kept the state they had.
    const std::vector<CSceneObject*>& GetChildrenNotInSave() const { return m_NotInSave; }
    // First child with the id, or null.
    CSceneObject* FindChild(const char* id) const;
    // The child of that id and kind; otherwise an error box and the level's null object.
    CImageObject* GetImage(const char* id) const;
    CClipObject* GetClip(const char* id) const;
    CVideoObject* GetVideo(const char* id) const;
    CAreaObject* GetArea(const char* id) const;
    // The same without the box: false, and the null object, when missing or of another kind.
    bool TryGetImage(const char* id, CImageObject*& out) const;
    bool TryGetClip(const char* id, CClipObject*& out) const;
    bool TryGetVideo(const char* id, CVideoObject*& out) const;
    bool TryGetArea(const char* id, CAreaObject*& out) const;
    CSceneObject* GetFirstActiveChild() const;

private:
    CGroupObject(const CGroupObject& other);
    // The child of that id and kind, else (with a box unless quiet) the null object of the kind.
    CSceneObject* FindTyped(const char* id, int type, const char* typeWord, bool quiet, bool& found) const;

    std::vector<CSceneObject*> m_Children;
    std::vector<CSceneObject*> m_NotInSave;
};

} // namespace qe
