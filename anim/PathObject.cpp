#include "anim/PathObject.h"

namespace mv::misc::anim
{

void CPathObject::Draw(mv::graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Path.Draw(renderer, mv::core::CColor(255, 255, 255, 0));
}

bool CPathObject::HitTest(const mv::core::CPointF& point) const
{
    // A path without segments leaves the offset as it is: far enough for no hit.
    mv::core::CPointF offset(3.0f, 3.0f);
    m_Path.NearestParam(point, offset);
    return offset.x * offset.x + offset.y * offset.y <= 9.0f;
}

void CPathObject::LoadFromRecord(const SClipObjectRecord* record, LoadPathHelper& paths)
{
    CClipObject::LoadFromRecord(record, paths);
    const auto* data = reinterpret_cast<const SPathData*>(record->TypeData());
    m_Path.SetClosed(data->m_Closed != 0);
    const SPathPoint* points = data->Points();
    for (int i = 0; i < data->m_PointCount; ++i)
        m_Path.AddPoint(points[i]);
}

} // namespace mv::misc::anim
