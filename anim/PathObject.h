#pragma once

#include "anim/ClipObject.h"
#include "anim/Path.h"

namespace mv::misc::anim
{

// The clip object of type 1: a path that other objects of the clip follow. Its rectangle places the
// path's local space in the clip. A clip keeps its paths apart from its drawn objects.
class CPathObject : public CClipObject
{
public:
    CPathObject() = default;
    CPathObject(const CPathObject& other) = default;

    static const char* GetStaticTypeName() { return "path"; }

    // Only for tools: the chords and points in opaque yellow.
    void Draw(mv::graphics::CRenderer& renderer) override;
    mv::core::CPointF GetPosition() const override { return m_Path.GetTransform().position; }
    void SetQuad(const mv::core::CQuad& quad) override { m_Path.Transform().quad = quad; }
    mv::core::CQuad GetQuad() const override { return m_Path.GetTransform().quad; }
    void ResetQuad() override {}
    void SetRotation(float rotation) override { m_Path.Transform().rotation = rotation; }
    float GetRotation() const override { return m_Path.GetTransform().rotation; }
    void SetColor(const mv::core::CColor&) override {}
    mv::core::CColor GetColor() const override { return mv::core::CColor(); }
    void SetAdditiveBlend(bool) override {}
    bool IsAdditiveBlend() const override { return false; }
    uint32_t GetFlipFlags() const override { return 0; }
    void SetFlipFlags(uint32_t) override {}
    uint32_t GetControlFlags() const override { return 0; }
    void SetControlFlags(uint32_t) override {}
    mv::core::CTransformedRect GetTransform() const override { return m_Path.GetTransform(); }
    // Within 3 units of the curve.
    bool HitTest(const mv::core::CPointF& point) const override;
    void LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths) override;
    const char* GetTypeName() const override { return GetStaticTypeName(); }
    CClipObject* Clone() const override { return new CPathObject(*this); }
    void SetPosition(const mv::core::CPointF& point) override { m_Path.Transform().position = point; }

    CPath& GetPath() { return m_Path; }
    const CPath& GetPath() const { return m_Path; }
    bool IsClosed() const { return m_Path.IsClosed(); }

private:
    CPath m_Path;
};

} // namespace mv::misc::anim
