#pragma once

#include "quest/SceneObject.h"

#include <vector>

namespace qe
{

struct SAreaParams;

// An invisible clickable polygon. It draws nothing and does not move; scripts enable, disable or
// remove it through its state flags.
class CAreaObject : public CSceneObject
{
public:
    explicit CAreaObject(CScene* scene);

    void Update() override {}
    bool HitTest(const mv::core::CPoint& point) override;
    int GetType() const override { return kTypeArea; }
    std::unique_ptr<CSceneObject> Clone() const override;
    void SetPosition(float, float) override {}
    // The mean of the points.
    mv::core::CPointF GetPosition() const override;
    // The extent of the points.
    mv::core::CPointF GetSize() const override;
    void SetSize(float, float) override {}
    float GetAngle() const override { return 0.0f; }
    void SetAngle(float) override {}
    void Render(mv::graphics::CRenderer&) override {}
    void Load(const SObjectRecord& record) override;

    const mv::core::CPointF* GetPoints() const;
    int GetPointCount() const;

    // The crossing-count test of an integer point against a polygon: a horizontal line 10000 units
    // each way, vertices where the outline only touches the line not counted, a point on an
    // outline crossing hit; inside when the crossings on both sides are odd.
    static bool PolygonContains(const std::vector<mv::core::CPointF>& points, const mv::core::CPoint& point);

private:
    CAreaObject(const CAreaObject& other) = default;

    const SAreaParams* m_Params = nullptr;
};

} // namespace qe
